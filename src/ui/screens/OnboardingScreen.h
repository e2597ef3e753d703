#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class OnboardingScreen : public PlainScreen {
public:
    OnboardingScreen() : PlainScreen("app.name", false) {}
};

}  // namespace Tavrel::UI
