#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/TaskV.h"

namespace Tavrel::UI {

// A suggested first task, offered on an empty task list and by the first-run wizard.
struct StarterTask {
    std::string_view Key;  // text key of the title
    std::string_view Icon;
    std::string_view Color;
    std::string_view Category;
    std::string_view Type = "check";
    std::string_view Unit;  // text key of a count task's unit
    int Minutes = 0;        // target of a timer task
    int Count = 0;          // target of a count task
    int Difficulty = 2;
    std::vector<std::string_view> Times;  // reminder times "HH:mm"

    static const std::array<StarterTask, 7>& All();

    // Makes the task in the language of the moment, stores it (logged as a creation) and returns
    // its view.
    Core::TaskV Create() const;
};

}  // namespace Tavrel::UI
