#pragma once

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// Shows its title until the screen is built.
class TasksScreen : public PlainScreen {
public:
    TasksScreen() : PlainScreen("tab.tasks", false) {}
    bool IsTabRoot() const override { return true; }
};

}  // namespace Tavrel::UI
