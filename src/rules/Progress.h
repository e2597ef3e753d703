#pragma once

#include <cstdint>
#include <vector>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"
#include "rules/DayStatus.h"

namespace Tavrel::Core {

// Day statuses and the history built from them: good and perfect days, runs, freezes, the
// current streak, and each task's own streak and rate. Everything is recomputed from the store
// on each call; nothing here writes (storing a freeze is the engine's work).
class Progress {
public:
    static constexpr std::int32_t GoodDaysPerFreeze = 7;
    static constexpr std::int32_t MaxFreezes = 2;
    // How far back a task without a start day is followed.
    static constexpr std::int32_t TaskLookBackDays = 3650;

    struct History {
        std::int32_t Best = 0;  // longest run of good days
        std::int32_t GoodDays = 0;
        std::int32_t PerfectDays = 0;  // good days that were also all done
        std::int32_t BadDays = 0;
        std::int32_t FreezesEarned = 0;
        std::int32_t FreezesUsed = 0;
        bool Comeback = false;  // a good day came after some bad day

        // The cap applies after the subtraction: earned 5, used 1 leaves 2.
        std::int32_t FreezesAvailable() const;
    };

    static DayStatus Evaluate(const Db& db, std::int32_t day, const SettingsV& s);

    // The settings' start day, or today, lowered to the earliest start of any live task.
    static std::int32_t FirstDay(Db& db, const Clock& clock);
    static History Walk(Db& db, const Clock& clock);
    // Today counts only once it is good; it never breaks the streak.
    static std::int32_t CurrentStreak(Db& db, const Clock& clock);
    struct Standing {
        History Walk;
        std::int32_t CurrentStreak = 0;
    };
    // Walk and CurrentStreak together, reading each day once.
    static Standing WalkAndStreak(Db& db, const Clock& clock);
    // The bad days among the day before yesterday and yesterday, in that order, when the
    // freezes available cover all of them; otherwise none.
    static std::vector<std::int32_t> FreezesToApply(Db& db, const Clock& clock);

    static std::int32_t TaskStreak(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart);
    static std::int32_t WeekCount(const Db& db, const TaskV& t, std::int32_t weekFirst);
    // Done share of the due days among the last `days`; today counts only once done.
    static double CompletionRate(const Db& db, const TaskV& t, std::int32_t today, std::int32_t weekStart,
                                 std::int32_t days);
};

}  // namespace Tavrel::Core
