#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class MoreScreen : public PlainScreen {
public:
    MoreScreen() : PlainScreen("tab.more", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
