/*
 * Checks the day history, streaks, freezes and completion rates that Progress works out from
 * stored task records. Most tests write a history as a string with one letter per day, the last
 * letter being today, and turn it into records before calling Progress. The whole-history tests do
 * this through a fixture with two daily tasks, while the single-task tests mark days on a plain
 * store. Today is fixed, so expected values can be counted by hand. A recurring rule is that today
 * is still open: nothing done yet is not a miss.
 */
#include "rules/Progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "SmallStore.h"

namespace Tavrel::Core {
namespace {

using Testing::SmallStore;

constexpr std::int32_t kToday = 19800;  // 2024-03-18, a Monday

// A history written one letter per day from the first day up to today (the last letter), over
// two daily tasks and a good-day bar of 50 per cent:
//   G both done (perfect)   g one done (good)   B nothing done (bad)   N both skipped (neutral)
//   F frozen, nothing done   . not yet started (no task started yet; before the first day)
class History : public SmallStore {
public:
    // The first letter lands on kToday - size + 1, and the start time is set to noon of that day
    // so that the history begins exactly there. With 50 per cent as the bar, one of the two tasks
    // done is just enough for a good day.
    explicit History(std::string_view days) {
        SetToday(kToday);
        std::int32_t first = kToday - static_cast<std::int32_t>(days.size()) + 1;
        Settings().SetGoodDayPercent(50);
        Settings().SetStartedAt(Noon(first));
        a = Task("t_a");
        b = Task("t_b");
        for (std::size_t i = 0; i < days.size(); ++i) {
            std::int32_t day = first + static_cast<std::int32_t>(i);
            // A day with nothing done needs no case, because it is defined by having no records.
            switch (days[i]) {
                case 'G': Mark(a, day), Mark(b, day); break;
                case 'g': Mark(a, day); break;
                case 'N': Mark(a, day, "skipped"), Mark(b, day, "skipped"); break;
                case 'F': Freeze(day); break;
                default: break;
            }
        }
    }
    // Null handles until the constructor body assigns them, which it does before the first Mark.
    TaskV a{nullptr}, b{nullptr};
};

struct WalkCase {
    const char* name;
    const char* days;
    Progress::History expected;
    int streak;
};

// A freeze is earned for seven good days within one run, so fourteen in a row earn two, and so do
// two runs of seven split by a bad day. Frozen and neutral days are passed over: in GBGNFGB the
// two good days around N and F make a run of 2, and the final B is today, so only one bad day
// counts. Comeback is true in the rows where a counted bad day is later followed by a good one.
const WalkCase kWalkCases[] = {
    // Best, Good, Perfect, Bad, Earned, Used, Comeback
    {"fourteen_good_earn_two", "GGGGGGGGGGGGGG", {14, 14, 14, 0, 2, 0, false}, 14},
    {"bad_day_resets_the_run_not_the_freezes", "GGGGGGGBGGGGGGG", {7, 14, 14, 1, 2, 0, true}, 7},
    {"frozen_day_neither_breaks_nor_extends", "GGGFGGGG", {7, 7, 7, 0, 1, 1, false}, 7},
    {"good_bad_neutral_good", "GBNG", {1, 2, 2, 1, 0, 0, true}, 1},
    {"open_today_counts_no_bad_day", "GGB", {2, 2, 2, 0, 0, 0, false}, 2},
    {"good_but_not_perfect", "gGg", {3, 3, 1, 0, 0, 0, false}, 3},
    {"streak_passes_frozen_and_neutral", "GBGNFGB", {2, 3, 3, 1, 0, 1, true}, 2},
    {"streak_includes_good_today", "BGg", {2, 2, 1, 1, 0, 0, true}, 2},
    {"only_today", "B", {0, 0, 0, 0, 0, 0, false}, 0},
};

TEST(ProgressTest, WalkAndCurrentStreak) {
    for (const WalkCase& c : kWalkCases) {
        History h(c.days);
        Progress::History got = Progress::Walk(h.db, h.clock);
        const Progress::History& want = c.expected;
        EXPECT_EQ(got.Best, want.Best) << c.name;
        EXPECT_EQ(got.GoodDays, want.GoodDays) << c.name;
        EXPECT_EQ(got.PerfectDays, want.PerfectDays) << c.name;
        EXPECT_EQ(got.BadDays, want.BadDays) << c.name;
        EXPECT_EQ(got.FreezesEarned, want.FreezesEarned) << c.name;
        EXPECT_EQ(got.FreezesUsed, want.FreezesUsed) << c.name;
        EXPECT_EQ(got.Comeback, want.Comeback) << c.name;
        EXPECT_EQ(Progress::CurrentStreak(h.db, h.clock), c.streak) << c.name;
    }
}

// One book serves both: a day read once for the walk must classify the same for the streak.
TEST(ProgressTest, WalkAndStreakEqualsTheirSeparateCalls) {
    // The strings mix frozen, neutral, bad and merely good days, and end both in a good today and
    // in an open one, so the combined call is compared on different paths.
    const char* histories[] = {"GGGFGGGGBgGNGGFBBGGgGGG", "GGGGGGGGBNFGGBGG", "BGg", "GGB", "B"};
    for (const char* days : histories) {
        History h(days);
        Progress::Standing both = Progress::WalkAndStreak(h.db, h.clock);
        Progress::History walk = Progress::Walk(h.db, h.clock);
        EXPECT_EQ(both.Walk.Best, walk.Best) << days;
        EXPECT_EQ(both.Walk.GoodDays, walk.GoodDays) << days;
        EXPECT_EQ(both.Walk.PerfectDays, walk.PerfectDays) << days;
        EXPECT_EQ(both.Walk.BadDays, walk.BadDays) << days;
        EXPECT_EQ(both.Walk.FreezesEarned, walk.FreezesEarned) << days;
        EXPECT_EQ(both.Walk.FreezesUsed, walk.FreezesUsed) << days;
        EXPECT_EQ(both.Walk.Comeback, walk.Comeback) << days;
        EXPECT_EQ(both.CurrentStreak, Progress::CurrentStreak(h.db, h.clock)) << days;
    }
    // Counted by hand: runs of 3+4 across a freeze, 4 across a neutral day, then 6 up to today.
    History h("GGGFGGGGBgGNGGFBBGGgGGG");
    Progress::Standing first = Progress::WalkAndStreak(h.db, h.clock);
    EXPECT_EQ(first.Walk.Best, 7);
    EXPECT_EQ(first.Walk.GoodDays, 17);
    EXPECT_EQ(first.Walk.PerfectDays, 15);
    EXPECT_EQ(first.Walk.BadDays, 3);
    // Only the run of 7 earns a freeze. The 17 good days taken together would give two, but the
    // runs of 4 and 6 are too short.
    EXPECT_EQ(first.Walk.FreezesEarned, 1);
    EXPECT_EQ(first.Walk.FreezesUsed, 2);
    EXPECT_TRUE(first.Walk.Comeback);
    EXPECT_EQ(first.CurrentStreak, 6);
}

TEST(ProgressTest, FreezesAvailableCapsAfterTheSubtraction) {
    struct Case {
        int earned, used, available;
    };
    // With 5 earned and 1 used, 4 remain and the cap brings that to 2; capping first would give 2
    // - 1 = 1. Using more than was earned gives 0, not a negative count.
    for (Case c : {Case{5, 1, 2}, Case{1, 3, 0}, Case{2, 1, 1}, Case{0, 0, 0}}) {
        Progress::History h;
        h.FreezesEarned = c.earned;
        h.FreezesUsed = c.used;
        EXPECT_EQ(h.FreezesAvailable(), c.available) << c.earned << " earned, " << c.used << " used";
    }
}

TEST(ProgressTest, FreezesCoverEveryMissedDayOrNone) {
    struct Case {
        const char* name;
        const char* days;
        bool freezesOn;
        std::vector<std::int32_t> expected;  // days before today
    };
    // The last letter is today and does not need a freeze. In GGGGGGGBBB two past days are missed
    // but seven good days earned one freeze, so none is spent, as a partial cover would not save
    // the run. Skipped days and days already frozen are not listed.
    const Case cases[] = {
        {"one_available_two_missed", "GGGGGGGBBB", true, {}},
        {"one_available_yesterday_missed", "GGGGGGGGBB", true, {1}},
        {"one_available_day_before_missed", "GGGGGGGBGB", true, {2}},
        {"two_available_two_missed", "GGGGGGGGGGGGGGBBB", true, {2, 1}},
        {"none_available", "GGGGGGBBB", true, {}},
        {"freezes_off", "GGGGGGGGBB", false, {}},
        {"used_freeze_not_listed_again", "GGGGGGGGGGGGGGFBB", true, {1}},
        {"neutral_days_need_nothing", "GGGGGGGNNB", true, {}},
    };
    for (const Case& c : cases) {
        History h(c.days);
        h.Settings().SetFreezes(c.freezesOn);
        std::vector<std::int32_t> expected;
        // Expected values are written as days back, oldest first, and the order is part of the
        // comparison.
        for (std::int32_t back : c.expected) expected.push_back(kToday - back);
        EXPECT_EQ(Progress::FreezesToApply(h.db, h.clock), expected) << c.name;
    }
}

// Applying the listed freezes mends the run they would have broken.
TEST(ProgressTest, AppliedFreezesKeepTheStreak) {
    History h("GGGGGGGGGGGGGGBBG");
    std::vector<std::int32_t> days = Progress::FreezesToApply(h.db, h.clock);
    ASSERT_EQ(days.size(), 2u);
    // FreezesToApply only lists days. The streak is still 1 here, and the caller has to store the
    // freezes.
    EXPECT_EQ(Progress::CurrentStreak(h.db, h.clock), 1);
    for (std::int32_t d : days) h.Freeze(d);
    // The 14 days before the gap join today's: 14 + 1 = 15, with the two frozen days adding
    // nothing.
    EXPECT_EQ(Progress::CurrentStreak(h.db, h.clock), 15);
    Progress::History walk = Progress::Walk(h.db, h.clock);
    EXPECT_EQ(walk.Best, 15);
    EXPECT_EQ(walk.FreezesUsed, 2);
    EXPECT_EQ(walk.FreezesAvailable(), 0);
    EXPECT_TRUE(Progress::FreezesToApply(h.db, h.clock).empty());
}

TEST(ProgressTest, FirstDay) {
    SmallStore s;
    s.SetToday(kToday);
    EXPECT_EQ(Progress::FirstDay(s.db, s.clock), kToday) << "no start anywhere: today only";
    TaskV t = s.Task("t_1");
    s.Mark(t, kToday - 3);
    // Without a start the history holds today alone, so the record three days back is not counted.
    EXPECT_EQ(Progress::Walk(s.db, s.clock).GoodDays, 0) << "earlier records lie outside the history";

    s.Settings().SetStartedAt(SmallStore::Noon(kToday - 10) - 10 * Days::MsPerHour);  // 02:00, the day before
    EXPECT_EQ(Progress::FirstDay(s.db, s.clock), kToday - 11);
    s.Task("t_archived", R"({"archived":true,"start":"2024-02-01"})");
    s.Task("t_paused", R"({"paused":true,"start":"2024-01-15"})");
    s.Task("t_bad_start", R"({"start":"2024-1-1"})");
    s.Task("t_gone", R"({"start":"2023-01-01"})");
    s.db.Delete(Kinds::Task, "t_gone", 9000);
    // The earliest usable start wins, and a paused task still supplies one. The unpadded date and
    // the deleted task both name earlier days, so this result also shows that they are ignored.
    EXPECT_EQ(Progress::FirstDay(s.db, s.clock), SmallStore::D("2024-01-15"));

    s.Settings().SetStartedAt(SmallStore::Noon(kToday + 5));
    // A fresh store is needed because the task starts saved above would pull the first day back
    // into the past.
    SmallStore later;
    later.SetToday(kToday);
    later.Settings().SetStartedAt(SmallStore::Noon(kToday + 5));
    later.Mark(later.Task("t_1"), kToday);
    // With the first day ahead of today the walk has no days to visit, so even today's done task
    // is not counted.
    EXPECT_EQ(Progress::Walk(later.db, later.clock).GoodDays, 0) << "first day after today";
}

// A task start far before the Jalali calendar's range is a valid key: the walk passes over the
// days the calendar does not reach. From 1 Farvardin -61 (March 560) to the task's end the
// firsts of ten months and the last days of nine were due and missed.
TEST(ProgressTest, FarPastStartDoesNotStopTheWalk) {
    SmallStore s;
    s.SetToday(kToday);
    s.Settings().SetStartedAt(s.now);
    s.Task("t_old", R"({"start":"0500-01-01","end":"0560-12-31","schedule":{"kind":"monthly","monthDays":[1,-1]}})");
    EXPECT_EQ(Progress::FirstDay(s.db, s.clock), SmallStore::D("0500-01-01"));
    Progress::History walk;
    // The result is declared outside the macro because the macro wraps its statement in a block of
    // its own, and the checks below still need the value.
    ASSERT_NO_THROW(walk = Progress::Walk(s.db, s.clock));
    EXPECT_EQ(walk.BadDays, 19);
    EXPECT_EQ(walk.GoodDays, 0);
    EXPECT_EQ(Progress::CurrentStreak(s.db, s.clock), 0);
    EXPECT_NO_THROW(Progress::FreezesToApply(s.db, s.clock));
}

TEST(ProgressTest, TaskStreak) {
    struct Case {
        const char* name;
        const char* task;
        // One letter per day ending today: D done, S skipped, P in progress, . nothing.
        const char* days;
        int streak;
    };
    // Counting runs backwards from today. Done days add one; skipped days and days off the
    // schedule are passed over; a past due day that is empty or only in progress ends the run. For
    // the Monday, Wednesday and Friday task the done days are today and 3, 5 and 7 days back,
    // giving 4. A done mark on a day that is not due adds nothing, which is why the Tuesday task
    // has 1.
    const Case cases[] = {
        {"open_today_counts_from_yesterday", "{}", "DDDDD.", 5},
        {"done_today", "{}", "DDDDDD", 6},
        {"missing_day_ends", "{}", "DD.DD.", 2},
        {"skipped_days_pass", "{}", "DSDSD.", 3},
        {"in_progress_ends", "{}", "DPDD", 2},
        {"in_progress_today_breaks_nothing", "{}", "DDP", 2},
        {"days_before_start_ignored", R"({"start":"2024-03-16"})", "...DD.", 2},
        // Monday, Wednesday and Friday; today is Monday 2024-03-18.
        {"off_pattern_days_pass", R"({"schedule":{"kind":"weekdays","days":[1,3,5]}})", "D.D.D..D", 4},
        {"off_pattern_today_not_counted", R"({"schedule":{"kind":"weekdays","days":[2]}})", "D.....D", 1},
        {"paused_days_pass", R"({"paused":true})", "..D", 1},
    };
    for (const Case& c : cases) {
        SmallStore s;
        s.SetToday(kToday);
        TaskV t = s.Task("t_1", c.task);
        std::string_view days = c.days;
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Counts back from the end of the string, so the last letter falls on today whatever
            // the length.
            std::int32_t day = kToday - static_cast<std::int32_t>(days.size() - 1 - i);
            if (days[i] == 'D') s.Mark(t, day);
            if (days[i] == 'S') s.Mark(t, day, "skipped");
            if (days[i] == 'P') s.Mark(t, day, "progress");
        }
        EXPECT_EQ(Progress::TaskStreak(s.db, t, kToday, 6), c.streak) << c.name;
    }
}

TEST(ProgressTest, TaskStreakLooksBackTenYearsWithoutAStart) {
    SmallStore s;
    TaskV t = s.Task("t_1");
    // Marks more days than the limit, so that the result of 3650 comes from the limit and not from
    // running out of records.
    for (std::int32_t d = kToday - 3700; d < kToday; ++d) s.Mark(t, d);
    EXPECT_EQ(Progress::TaskStreak(s.db, t, kToday, 6), 3650);
    TaskV started = s.Task("t_2", R"({"start":"2013-01-01"})");
    // Marks begin a week before the start date and stop at yesterday. The start replaces the
    // ten-year limit: the count runs back to 2013-01-01, which is more than 3650 days, and leaves
    // out the marks before it.
    for (std::int32_t d = SmallStore::D("2012-12-25"); d < kToday; ++d) s.Mark(started, d);
    EXPECT_EQ(Progress::TaskStreak(s.db, started, kToday, 6), kToday - SmallStore::D("2013-01-01"));
}

// Weeks from Saturday: the current week is Saturday 2024-03-16 .. Friday 2024-03-22.
TEST(ProgressTest, PerWeekStreakCountsFullWeeks) {
    SmallStore s;
    TaskV t = s.Task("t_1", R"({"schedule":{"kind":"perWeek","perWeek":3}})");
    std::int32_t week = SmallStore::D("2024-03-16");
    // Marks every second day, so up to four marks (offsets 0, 2, 4 and 6) stay inside one week.
    auto mark = [&](std::int32_t first, int n) {
        for (int i = 0; i < n; ++i) s.Mark(t, first + i * 2);
    };
    mark(week, 2);
    mark(week - 7, 3);
    mark(week - 14, 4);
    mark(week - 21, 1);
    mark(week - 28, 3);
    EXPECT_EQ(Progress::WeekCount(s.db, t, week), 2);
    EXPECT_EQ(Progress::WeekCount(s.db, t, week - 14), 4);
    // The running week has 2 of 3 and is passed over without breaking the streak. The two weeks
    // before it are full, and the week with a single mark stops the count before the full one
    // behind it.
    EXPECT_EQ(Progress::TaskStreak(s.db, t, kToday, 6), 2);
    // This day is after today but inside the running week, and it still counts towards that week's
    // target.
    s.Mark(t, kToday + 1);
    EXPECT_EQ(Progress::TaskStreak(s.db, t, kToday, 6), 3) << "a full running week counts";
    s.Mark(t, week - 7 + 1, "skipped");
    EXPECT_EQ(Progress::WeekCount(s.db, t, week - 7), 3) << "only done days count";
    // From Sunday, the running week holds only the 18th and 19th. The week of the 10th has the
    // 11th, 13th and 16th, the week of the 3rd has four marks, and the one before it has one, so
    // the streak is 2.
    EXPECT_EQ(Progress::TaskStreak(s.db, t, kToday, 0), 2)
        << "weeks from Sunday split the same days differently";
}

TEST(ProgressTest, CompletionRate) {
    SmallStore s;
    TaskV t = s.Task("t_1");
    // 29 past days: 15 done, 5 skipped, 9 with nothing; today open.
    for (int i = 1; i <= 29; ++i) {
        if (i <= 15) s.Mark(t, kToday - i);
        else if (i <= 20) s.Mark(t, kToday - i, "skipped");
    }
    s.Mark(t, kToday, "progress");
    // The 30 days are today and the 29 before it. Skipped days leave the total, and so does today
    // while it is not done: 29 - 5 = 24. Once today is done it joins both sides of the fraction,
    // giving 16 of 25.
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, t, kToday, 6, 30), 15.0 / 24);
    s.Mark(t, kToday);
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, t, kToday, 6, 30), 16.0 / 25);
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, t, kToday, 6, 1), 1.0);
    // A window of no days yields 0 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, t, kToday, 6, 0), 0.0);

    // Only due days count: Mondays, today among them, with one of the three past ones done.
    TaskV mondays = s.Task("t_2", R"({"schedule":{"kind":"weekdays","days":[1]}})");
    s.Mark(mondays, kToday - 7);
    s.Mark(mondays, kToday - 8);
    // The 22 days reach back exactly 21, so they hold today and three earlier Mondays. Today is
    // open and left out, and the mark 8 days back is on a Sunday, so it does not count.
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, mondays, kToday, 6, 22), 1.0 / 3);
    TaskV never = s.Task("t_3", R"({"schedule":{"kind":"once"}})");
    // With no date given, the task has no due day in the window, and the rate is 0 here too.
    EXPECT_DOUBLE_EQ(Progress::CompletionRate(s.db, never, kToday, 6, 30), 0.0);
}

}  // namespace
}  // namespace Tavrel::Core
