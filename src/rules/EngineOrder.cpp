/*
 * Changes the order of tasks, either by one manual move or by the suggested plan for the day. Both
 * work on the latest copy of each task and write only those whose values really change.
 */
#include "rules/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "rules/SmartDay.h"

namespace Tavrel::Core {

void Engine::MoveTask(std::vector<TaskV>& list, std::string_view taskId, std::int32_t delta) {
    auto it = std::find_if(list.begin(), list.end(), [&](const TaskV& t) { return t.Id() == taskId; });
    if (it == list.end()) return;
    std::int64_t from = it - list.begin();
    // Computed in 64 bits so that a large delta cannot overflow. A target outside the list cancels
    // the move instead of being clamped.
    std::int64_t to = from + delta;
    if (to < 0 || to >= static_cast<std::int64_t>(list.size())) return;
    // Copied first, because erase invalidates the iterator. The target is the final index: moving
    // A by 1 in A, B, C leaves B, C, then inserts at 1 to give B, A, C.
    TaskV moved = *it;
    list.erase(it);
    list.insert(list.begin() + to, moved);
    for (std::size_t j = 0; j < list.size(); ++j) {
        DocPtr doc = LatestCopy(list[j].D);
        TaskV t(doc);
        // Orders become 0, 1, 2 and so on. They are doubles, hence the tolerance; a task already
        // in place is not written.
        if (std::abs(t.Order() - static_cast<double>(j)) < 1e-9) continue;
        t.SetOrder(static_cast<double>(j));
        Db.Put(doc, Now());
        list[j] = t;
    }
    Log("task.order", D({"id", taskId, "delta", delta}));
}

std::int32_t Engine::ApplySmartDay() {
    std::int32_t changed = 0;
    for (const SmartSlot& slot : SmartDay::Suggest(Db, Clock)) {
        DocPtr doc = LatestCopy(slot.Task.D);
        TaskV t(doc);
        bool sameOrder = std::abs(slot.Order - t.Order()) < 1e-9;
        bool setPart;
        if (slot.Part == t.Part())
            setPart = false;
        else if (slot.Minute >= 0)
            setPart = true;
        else
            // A part the task only has from its reminder is not stored on a task with no part.
            setPart = !t.Part().empty();
        // Without this a repeated run would rewrite unchanged tasks and count them as changed.
        if (!setPart && sameOrder) continue;
        t.SetOrder(slot.Order);
        if (setPart) t.SetPart(slot.Part);
        Db.Put(doc, Now());
        ++changed;
    }
    Log("task.smartday", D({"changed", changed}));
    return changed;
}

}  // namespace Tavrel::Core
