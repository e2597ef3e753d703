#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class GoalsScreen : public PlainScreen {
public:
    GoalsScreen() : PlainScreen("goals.title", true) {}
};

}  // namespace Tavrel::UI
