#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GoalV.h"

namespace Tavrel::Core {

class Db;

struct GoalProgress {
    double Value = 0;
    double Target = 1;
    double Fraction = 0;  // 0..1
    std::int32_t DaysTotal = 0;    // 0 without a deadline
    std::int32_t DaysElapsed = 0;
    std::int32_t DaysLeft = 0;
    double ExpectedFraction = 0;
    std::string Pace;  // "done", "overdue", "ahead", "ontrack", "behind" or "open"
    double NeedPerDay = 0;
    double ProjectedFraction = 0;  // at most 1.5
    std::int32_t MilestonesDone = 0;
    std::int32_t MilestonesTotal = 0;
    std::string Measure;  // "milestones", "tasks", "count", "minutes" or "days"
    std::int32_t LinkedTasks = 0;
};

// How far a goal is and whether its pace will reach the deadline.
class Goals {
public:
    static GoalProgress Compute(const Db& db, const GoalV& g, std::int32_t today);
    // The completions the linked tasks are scheduled for in the span (30 days without a deadline,
    // 401 at most); at least 1.
    static double ExpectedCompletions(const Db& db, const std::vector<std::string>& taskIds, std::int32_t start,
                                      std::int32_t deadline);
};

}  // namespace Tavrel::Core
