#pragma once

#include <cstdint>
#include <optional>

#include "core/TaskV.h"

namespace Tavrel::UI {

// Everything a user does to one task on one day: the tick, the action sheet, done with or without
// a photo, an amount logged, a skip with its reason, undo, and the editor. Stateless: each action
// looks the task and that day's completion up again, so a closure holding an old view still acts
// on the record as it is now. Every engine result goes straight to Fx::Show; nothing here
// redraws, the data change does.
class TaskActions {
public:
    // The tick: what fits the task's type and state. A done task opens its sheet instead.
    static void Primary(const Core::TaskV& task, std::int32_t day);
    // The action sheet for the day.
    static void Open(const Core::TaskV& task, std::int32_t day);
    // Completes the task for the day; a required photo is asked first.
    static void Done(const Core::TaskV& task, std::int32_t day);
    // Asks a photo, then completes with it or, on a done day, attaches it.
    static void DoneWithPhoto(const Core::TaskV& task, std::int32_t day);
    // Asks minutes (timer) or a count and logs it as progress.
    static void LogAmount(const Core::TaskV& task, std::int32_t day);
    // True, with a toast, for a day after today.
    static bool NotYet(std::int32_t day);

    // Pushes the task timer screen or the task editor (none: a new task).
    static void StartTimer(const Core::TaskV& task, std::int32_t day);
    static void Edit(const std::optional<Core::TaskV>& task);

    // The number sheet's start value for minutes of a timer task.
    static int StartMinutes(const Core::TaskV& task);
};

}  // namespace Tavrel::UI
