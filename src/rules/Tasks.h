#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/TaskV.h"

namespace Tavrel::Core {

class Db;

// The store's tasks as the rules read them: one live task by id, and the live tasks in task order.
class Tasks {
public:
    // None when absent or deleted.
    static std::optional<TaskV> Get(const Db& db, std::string_view id);
    // Order ascending, then CreatedAt; archived ones only when asked; ties keep the store's order.
    static std::vector<TaskV> InOrder(const Db& db, bool includeArchived);
};

}  // namespace Tavrel::Core
