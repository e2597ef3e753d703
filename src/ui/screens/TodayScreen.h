#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class TodayScreen : public PlainScreen {
public:
    TodayScreen() : PlainScreen("tab.today", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
