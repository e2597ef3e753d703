#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class AccountScreen : public PlainScreen {
public:
    AccountScreen() : PlainScreen("acc.title", true) {}
};

}  // namespace Tavrel::UI
