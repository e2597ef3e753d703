/*
 * Reads task documents from the store and wraps them as TaskV, either one by id or as a sorted
 * list.
 */
#include "rules/Tasks.h"

#include <algorithm>

#include "core/Db.h"
#include "core/Kinds.h"

namespace Tavrel::Core {

std::optional<TaskV> Tasks::Get(const Db& db, std::string_view id) {
    DocPtr d = db.Get(Kinds::Task, id);
    if (!d || d->Deleted) return std::nullopt;
    return TaskV(d);
}

std::vector<TaskV> Tasks::InOrder(const Db& db, bool includeArchived) {
    std::vector<TaskV> tasks;
    for (const DocPtr& d : db.All(Kinds::Task)) {
        TaskV t(d);
        if (includeArchived || !t.Archived()) tasks.push_back(std::move(t));
    }
    // Tasks with (Order, CreatedAt) of (2, 10), (1, 50) and (1, 40) come out as (1, 40), (1, 50),
    // (2, 10).
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskV& a, const TaskV& b) {
        double oa = a.Order(), ob = b.Order();
        if (oa != ob) return oa < ob;
        return a.D->CreatedAt < b.D->CreatedAt;
    });
    return tasks;
}

}  // namespace Tavrel::Core
