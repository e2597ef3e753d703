#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class FocusScreen : public PlainScreen {
public:
    FocusScreen() : PlainScreen("tab.focus", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
