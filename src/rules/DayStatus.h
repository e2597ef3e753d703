#pragma once

#include <cstdint>
#include <vector>

#include "core/TaskV.h"

namespace Tavrel::Core {

// The counts of one logical day, made fresh by Progress::Evaluate and owned by the caller.
class DayStatus {
public:
    std::int32_t Day = 0;
    std::int32_t Due = 0;      // counted tasks
    std::int32_t Done = 0;
    std::int32_t Skipped = 0;
    std::int32_t MissionsDue = 0;
    std::int32_t MissionsDone = 0;
    bool Frozen = false;            // a live freeze record exists for the day
    std::vector<TaskV> DueTasks;    // the counted tasks, in task order
    std::vector<TaskV> Open;        // counted tasks neither done nor skipped
    std::vector<TaskV> Todos;       // to-dos due with nothing recorded; not counted

    std::int32_t Counted() const { return Due - Skipped; }
    double Ratio() const;
    // A day on which every counted task was skipped is all done too.
    bool AllDone() const { return Due > 0 && Open.empty(); }
    bool IsNeutral() const { return Frozen || Counted() <= 0; }
    // The 1e-9 keeps 7 of 10 good against 70 per cent despite rounding.
    bool IsGood(double percent) const;
};

}  // namespace Tavrel::Core
