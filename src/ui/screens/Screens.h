#pragma once

#include <memory>
#include <string_view>

#include "ui/View.h"

namespace Tavrel::UI {

// The screens the shell opens by class name; Install connects them to the shell.
class Screens {
public:
    // A new screen of that class; none for a name that is not one of them.
    static std::unique_ptr<View> Make(std::string_view name);
    static void Install();
};

}  // namespace Tavrel::UI
