#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class StatsScreen : public PlainScreen {
public:
    StatsScreen() : PlainScreen("tab.stats", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
