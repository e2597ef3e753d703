#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class VessaScreen : public PlainScreen {
public:
    VessaScreen() : PlainScreen("tab.vessa", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
