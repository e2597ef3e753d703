/*
 * Checks when a task counts as due: a table of single days for the schedule kinds that need no
 * history, then separate tests for those whose answer depends on recorded completions. Each test
 * builds its own SmallStore, writes tasks as JSON and asks Schedule about day numbers parsed from
 * day keys. The week start is passed in by the caller, so the same records can give different
 * answers for different weeks. Order matters in the perWeek and to-do tests, where marks are added
 * or removed between checks on one store.
 */
#include "rules/Schedule.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SmallStore.h"
#include "core/Jalali.h"
#include "rules/CalendarDate.h"
#include "rules/Progress.h"

namespace Tavrel::Core {
namespace {

using Testing::SmallStore;

// Weekdays count from Sunday as 0, so Saturday is 6. It is passed as the week start and matters
// where a week's done days are counted.
constexpr std::int32_t kSaturday = 6;

// One row of the table below. The name is printed on failure, since all rows run inside a single
// test.
struct DueCase {
    const char* name;
    const char* task;  // the task's data
    const char* day;
    // The expected answer for that one day. Paired rows on neighbouring days pin a boundary from
    // both sides, such as 2024-04-30 true and 2024-04-29 false for day 31 in April.
    bool due;
};

// One task per row, nothing recorded: bounds, flags and every kind's day pattern.
const DueCase kDueCases[] = {
    {"starts_today", R"({"start":"2024-03-04"})", "2024-03-04", true},
    {"not_before_start", R"({"start":"2024-03-04"})", "2024-03-03", false},
    {"ends_today", R"({"end":"2024-03-04"})", "2024-03-04", true},
    {"not_after_end", R"({"end":"2024-03-04"})", "2024-03-05", false},
    {"malformed_bounds_impose_nothing", R"({"start":"2024-3-4","end":"soon"})", "1999-01-01", true},
    {"paused", R"({"paused":true})", "2024-03-04", false},
    {"archived", R"({"archived":true})", "2024-03-04", false},
    {"no_schedule_is_daily", R"({})", "2024-03-04", true},
    {"unknown_kind_every_day", R"({"schedule":{"kind":"fortnightly"}})", "2024-03-04", true},

    {"once_on_date", R"({"schedule":{"kind":"once","date":"2024-03-06"},"start":"2024-03-01"})", "2024-03-06", true},
    {"once_date_wins_over_start", R"({"schedule":{"kind":"once","date":"2024-03-06"},"start":"2024-03-01"})", "2024-03-01", false},
    {"once_without_date_on_start", R"({"schedule":{"kind":"once","date":""},"start":"2024-03-01"})", "2024-03-01", true},
    {"once_without_date_next_day", R"({"schedule":{"kind":"once"},"start":"2024-03-01"})", "2024-03-02", false},
    {"once_with_neither", R"({"schedule":{"kind":"once"}})", "2024-03-01", false},

    {"interval_on_start", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})", "2024-03-04", true},
    {"interval_start_plus_1", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})", "2024-03-05", false},
    {"interval_start_plus_3", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})", "2024-03-07", true},
    {"interval_start_plus_6", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})", "2024-03-10", true},
    {"interval_before_start", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})", "2024-03-01", false},
    {"interval_without_start", R"({"schedule":{"kind":"interval","every":3}})", "2024-03-05", true},
    {"interval_every_below_2_reads_2", R"({"schedule":{"kind":"interval","every":1},"start":"2024-03-04"})", "2024-03-05", false},

    {"weekdays_listed", R"({"schedule":{"kind":"weekdays","days":[1,3]}})", "2024-03-04", true},   // Monday
    {"weekdays_not_listed", R"({"schedule":{"kind":"weekdays","days":[1,3]}})", "2024-03-05", false},
    {"weekdays_sunday_is_0", R"({"schedule":{"kind":"weekdays","days":[0]}})", "2024-03-03", true},
    {"weekdays_empty_every_day", R"({"schedule":{"kind":"weekdays","days":[]}})", "2024-03-05", true},
    {"weekdays_only_out_of_range", R"({"schedule":{"kind":"weekdays","days":[7]}})", "2024-03-03", false},

    // Gregorian months.
    {"g_31_in_30_day_month_last_day", R"({"schedule":{"kind":"monthly","monthDays":[31],"calendar":"gregorian"}})", "2024-04-30", true},
    {"g_31_in_30_day_month_day_before", R"({"schedule":{"kind":"monthly","monthDays":[31],"calendar":"gregorian"}})", "2024-04-29", false},
    {"g_minus_1_leap_february", R"({"schedule":{"kind":"monthly","monthDays":[-1],"calendar":"gregorian"}})", "2024-02-29", true},
    {"g_minus_1_not_last", R"({"schedule":{"kind":"monthly","monthDays":[-1],"calendar":"gregorian"}})", "2024-02-28", false},
    {"g_30_in_28_day_february", R"({"schedule":{"kind":"monthly","monthDays":[30],"calendar":"gregorian"}})", "2023-02-28", true},
    {"g_plain_day", R"({"schedule":{"kind":"monthly","monthDays":[15],"calendar":"gregorian"}})", "2024-05-15", true},
    {"g_zero_matches_nothing", R"({"schedule":{"kind":"monthly","monthDays":[0],"calendar":"gregorian"}})", "2024-04-30", false},
    {"g_minus_2_matches_nothing", R"({"schedule":{"kind":"monthly","monthDays":[-2],"calendar":"gregorian"}})", "2024-04-30", false},
    {"monthly_empty_never", R"({"schedule":{"kind":"monthly","monthDays":[],"calendar":"gregorian"}})", "2024-04-30", false},
    // Jalali months (the default): 1 Farvardin 1403 is 2024-03-20; Mehr 1403 has 30 days and
    // ends 2024-10-21; Esfand 1402 has 29 days (ends 2024-03-19), Esfand 1403 30 (ends 2025-03-20).
    {"j_first_of_farvardin", R"({"schedule":{"kind":"monthly","monthDays":[1]}})", "2024-03-20", true},
    {"j_not_gregorian_first", R"({"schedule":{"kind":"monthly","monthDays":[1]}})", "2024-03-01", false},
    {"j_only_exact_gregorian_text", R"({"schedule":{"kind":"monthly","monthDays":[1],"calendar":"Gregorian"}})", "2024-03-20", true},
    {"j_31_of_farvardin", R"({"schedule":{"kind":"monthly","monthDays":[31]}})", "2024-04-19", true},
    {"j_31_in_30_day_mehr", R"({"schedule":{"kind":"monthly","monthDays":[31]}})", "2024-10-21", true},
    {"j_31_in_mehr_day_before", R"({"schedule":{"kind":"monthly","monthDays":[31]}})", "2024-10-20", false},
    {"j_minus_1_esfand_1402", R"({"schedule":{"kind":"monthly","monthDays":[-1]}})", "2024-03-19", true},
    {"j_minus_1_esfand_1402_day_28", R"({"schedule":{"kind":"monthly","monthDays":[-1]}})", "2024-03-18", false},
    {"j_30_short_esfand_falls_on_29", R"({"schedule":{"kind":"monthly","monthDays":[30]}})", "2024-03-19", true},
    {"j_30_leap_esfand_on_30", R"({"schedule":{"kind":"monthly","monthDays":[30]}})", "2025-03-20", true},
    {"j_30_leap_esfand_not_29", R"({"schedule":{"kind":"monthly","monthDays":[30]}})", "2025-03-19", false},
    {"j_far_past_day_no_match", R"({"schedule":{"kind":"monthly","monthDays":[1,-1]}})", "0500-01-01", false},
    {"j_far_future_day_no_match", R"({"schedule":{"kind":"monthly","monthDays":[1,-1]}})", "9999-12-31", false},
};

TEST(ScheduleTest, DueByKindAndBounds) {
    for (const DueCase& c : kDueCases) {
        // A new store for each row, as the rows share the id t_1 and must not see each other's
        // task.
        SmallStore s;
        TaskV t = s.Task("t_1", c.task);
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of the rows after
        // it.
        EXPECT_EQ(Schedule::IsDue(s.db, t, SmallStore::D(c.day), kSaturday), c.due) << c.name;
    }
}

TEST(ScheduleTest, DeletedTaskIsNeverDue) {
    SmallStore s;
    TaskV t = s.Task("t_1");
    // The stamp must be later than that of the task's own write. SmallStore starts at 1000 and
    // raises the stamp before each write, so the task was put at 1001 and 5000 comes after it.
    s.db.Delete(Kinds::Task, "t_1", 5000);
    // Read back after the delete, so that IsActiveOn judges the record as the store now holds it.
    TaskV tomb(s.db.Get(Kinds::Task, "t_1"));
    EXPECT_FALSE(Schedule::IsActiveOn(tomb, SmallStore::D("2024-03-04")));
    // The list of due tasks has to leave the deleted one out as well. With no schedule and no
    // bounds it would otherwise be due daily.
    EXPECT_TRUE(Schedule::DueOn(s.db, SmallStore::D("2024-03-04"), kSaturday).empty());
}

// [30, 31] in a 29-day month lands once, on its last day; in a 31-day month on 30 and 31.
TEST(ScheduleTest, MonthDaysPastTheEndLandOnceOnTheLastDay) {
    // The length is given by hand, so the expected days do not depend on the calendar code under
    // test.
    struct Month {
        const char* name;
        const char* calendar;
        const char* first;
        int length;
        std::vector<int> expected;  // matched days of the month
    };
    // Both calendars appear with a short month. In Esfand 1403, with 30 days, day 30 matches by
    // itself and 31 falls back onto it, so the result is still one day.
    const Month months[] = {
        {"february_2024", "gregorian", "2024-02-01", 29, {29}},
        {"march_2024", "gregorian", "2024-03-01", 31, {30, 31}},
        {"esfand_1402", "jalali", "2024-02-20", 29, {29}},
        {"esfand_1403", "jalali", "2025-02-19", 30, {30}},
    };
    for (const Month& m : months) {
        SmallStore s;
        // The calendar name is spliced into the JSON between two raw strings. Only the exact text
        // "gregorian" selects Gregorian months; "jalali" names the default.
        TaskV t = s.Task("t_1", std::string(R"({"schedule":{"kind":"monthly","monthDays":[30,31],"calendar":")") +
                                    m.calendar + R"("}})");
        // Holds 1-based days of the month, while i counts from 0: in February 2024, i = 28 is the
        // 29th. Comparing the whole list also proves that no earlier day matched.
        std::vector<int> matched;
        for (int i = 0; i < m.length; ++i)
            if (Schedule::MonthlyMatch(t, SmallStore::D(m.first) + i)) matched.push_back(i + 1);
        EXPECT_EQ(matched, m.expected) << m.name;
        // The first day plus the length is day 1 of the next month. A match there would mean that
        // days past the end spill over instead of landing on the last day.
        EXPECT_FALSE(Schedule::MonthlyMatch(t, SmallStore::D(m.first) + m.length)) << m.name << " next month";
    }
}

// The Jalali calendar reaches exactly the days it can split into a date and a month length.
TEST(ScheduleTest, JalaliRangeEnds) {
    // Day numbers of the two ends. The checks below step one day past each of them.
    std::int32_t first = Jalali::FirstDay(), last = Jalali::LastDay();
    std::int32_t jy, jm, jd;
    Jalali::FromDay(first, jy, jm, jd);
    // Packs year, month and day into one number to compare them together: year -61, month 1, day 1
    // gives -610000 + 101.
    EXPECT_EQ(jy * 10000 + jm * 100 + jd, -61 * 10000 + 101);
    Jalali::FromDay(last, jy, jm, jd);
    EXPECT_EQ(jy, 3177);
    // Uses the year and month that the split of the last day has just written, so it must stay
    // before the next call that fills them.
    EXPECT_NO_THROW(Jalali::MonthLength(jy, jm));
    // Past the upper end the split into a date already throws.
    EXPECT_ANY_THROW(Jalali::FromDay(last + 1, jy, jm, jd));
    // Below the lower end it is the other way round: the split still succeeds, and only the month
    // length throws. Code that needs both has to guard both steps.
    Jalali::FromDay(first - 1, jy, jm, jd);
    EXPECT_ANY_THROW(Jalali::MonthLength(jy, jm));

    // The task lists each day from 1 to 31 and also -1, so a day that has a Jalali month is bound
    // to match. A false below can therefore come only from the range.
    SmallStore s;
    TaskV t = s.Task("t_1", R"({"schedule":{"kind":"monthly","monthDays":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,-1]}})");
    EXPECT_TRUE(Schedule::MonthlyMatch(t, first));
    EXPECT_TRUE(Schedule::MonthlyMatch(t, last));
    EXPECT_FALSE(Schedule::MonthlyMatch(t, first - 1));
    EXPECT_FALSE(Schedule::MonthlyMatch(t, last + 1));
    // The invalid day number must give a plain no as well, not an exception.
    EXPECT_FALSE(Schedule::MonthlyMatch(t, Days::Invalid));
}

// The week start is the latest day on or before the given one that has the wanted weekday. Tuesday
// is 2, so a start of 6 goes back 3 days, 2 goes back none, and 3 goes back 6, across the leap day
// to 2024-02-28.
TEST(ScheduleTest, WeekStartOf) {
    struct Case {
        int weekStart;
        const char* expected;
    };
    // Tuesday 2024-03-05.
    const Case cases[] = {{6, "2024-03-02"}, {0, "2024-03-03"}, {1, "2024-03-04"}, {2, "2024-03-05"}, {3, "2024-02-28"}};
    for (const Case& c : cases)
        EXPECT_EQ(Schedule::WeekStartOf(SmallStore::D("2024-03-05"), c.weekStart), SmallStore::D(c.expected))
            << "week start " << c.weekStart;
}

// Three a week, weeks from Saturday: Saturday 2024-03-02 .. Friday 2024-03-08.
TEST(ScheduleTest, PerWeekStopsOnceTheRestOfTheWeekIsEnough) {
    SmallStore s;
    TaskV t = s.Task("t_1", R"({"schedule":{"kind":"perWeek","perWeek":3}})");
    // Fills the quota of three on the first three days of the week, leaving Tuesday to Friday
    // open.
    for (const char* day : {"2024-03-02", "2024-03-03", "2024-03-04"}) s.Mark(t, SmallStore::D(day));
    // The week start defaults to Saturday, so a single check can move the week's bounds without
    // touching the records.
    auto due = [&](const char* day, int weekStart = kSaturday) { return Schedule::IsDue(s.db, t, SmallStore::D(day), weekStart); };
    EXPECT_FALSE(due("2024-03-05"));
    EXPECT_FALSE(due("2024-03-08"));
    EXPECT_TRUE(due("2024-03-04")) << "a done day stays due";
    EXPECT_TRUE(due("2024-03-09")) << "next week";
    // Monday's week runs from 2024-03-04 to 2024-03-10. Saturday's and Sunday's marks fall outside
    // it, which leaves 1 of 3.
    EXPECT_TRUE(due("2024-03-05", 1)) << "weeks from Monday hold only one done day";

    // A fourth mark, beyond the quota, on a day that was not due a moment ago. Being done makes
    // the day due again.
    s.Mark(t, SmallStore::D("2024-03-05"));
    EXPECT_TRUE(due("2024-03-05"));
    // The day's totals must agree with that: the extra work shows as 1 done of 1 due, not as done
    // work on a day with nothing due.
    DayStatus st = Progress::Evaluate(s.db, SmallStore::D("2024-03-05"), s.Settings());
    EXPECT_EQ(st.Due, 1);
    EXPECT_EQ(st.Done, 1);

    // Only done days count: a skipped or unfinished day leaves room.
    SmallStore p;
    // With a quota of 2 and one done day, counting either the skipped or the unfinished day would
    // reach 2 and make Tuesday not due.
    TaskV u = p.Task("t_1", R"({"schedule":{"kind":"perWeek","perWeek":2}})");
    p.Mark(u, SmallStore::D("2024-03-02"));
    p.Mark(u, SmallStore::D("2024-03-03"), "skipped");
    p.Mark(u, SmallStore::D("2024-03-04"), "progress");
    EXPECT_TRUE(Schedule::IsDue(p.db, u, SmallStore::D("2024-03-05"), kSaturday));
}

// A to-do has no date pattern: its state on a day follows from its start and from the day it was
// done. The marks change between the checks, so their order matters.
TEST(ScheduleTest, TodoIsDueUntilTheDayItIsDone) {
    SmallStore s;
    TaskV t = s.Task("t_1", R"({"schedule":{"kind":"todo"},"start":"2024-03-01"})");
    std::int32_t done = SmallStore::D("2024-03-04");
    EXPECT_TRUE(Schedule::IsDue(s.db, t, done + 5, kSaturday)) << "open to-do";
    s.Mark(t, done);
    // Four days back is 2024-02-29, one day before the start, so the start bound holds for a
    // finished to-do too.
    EXPECT_FALSE(Schedule::IsDue(s.db, t, done - 4, kSaturday)) << "before its start";
    // Days before the completion stay due, so finishing the to-do does not rewrite what those days
    // showed.
    EXPECT_TRUE(Schedule::IsDue(s.db, t, done - 1, kSaturday));
    EXPECT_TRUE(Schedule::IsDue(s.db, t, done, kSaturday));
    EXPECT_FALSE(Schedule::IsDue(s.db, t, done + 1, kSaturday));
    // Removing the completion opens the to-do again for later days.
    s.Unmark(t, done);
    EXPECT_TRUE(Schedule::IsDue(s.db, t, done + 1, kSaturday)) << "undone";
    s.Mark(t, done, "skipped");
    EXPECT_TRUE(Schedule::IsDue(s.db, t, done + 1, kSaturday)) << "skipping does not finish it";
}

// The last argument is the number of days to look at, the first one included. Days::Invalid is the
// answer when none of them is due.
TEST(ScheduleTest, NextDue) {
    SmallStore s;
    TaskV t = s.Task("t_1", R"({"schedule":{"kind":"interval","every":3},"start":"2024-03-04"})");
    std::int32_t start = SmallStore::D("2024-03-04");
    EXPECT_EQ(Schedule::NextDue(s.db, t, start + 1, kSaturday, 10), start + 3);
    EXPECT_EQ(Schedule::NextDue(s.db, t, start, kSaturday, 1), start);
    // Two days cover start + 1 and start + 2, and so stop just short of the due day at start + 3.
    EXPECT_EQ(Schedule::NextDue(s.db, t, start + 1, kSaturday, 2), Days::Invalid);
    EXPECT_EQ(Schedule::NextDue(s.db, t, start, kSaturday, 0), Days::Invalid);
    TaskV once = s.Task("t_2", R"({"schedule":{"kind":"once","date":"2024-03-04"}})");
    // Eleven days from start - 10 end exactly on start, so the last day of the window is looked at
    // too.
    EXPECT_EQ(Schedule::NextDue(s.db, once, start - 10, kSaturday, 11), start);
    // A window of 100 days from here runs past the largest 32-bit day number. The search has to
    // end with no result rather than overflow, which is undefined for signed integers.
    EXPECT_EQ(Schedule::NextDue(s.db, once, std::numeric_limits<std::int32_t>::max() - 1, kSaturday, 100), Days::Invalid);
}

// t_z and t_y have the lowest order, 0, and would lead the list if they were not filtered out: one
// is archived, the other is due on Tuesdays and the day asked is a Monday.
TEST(ScheduleTest, DueOnKeepsTaskOrder) {
    SmallStore s;
    s.Task("t_c", R"({"order":1})");
    s.Task("t_b", R"({"order":1})");
    s.Task("t_a", R"({"order":0.5})");
    s.Task("t_z", R"({"order":0,"archived":true})");
    s.Task("t_y", R"({"order":0,"schedule":{"kind":"weekdays","days":[2]}})");
    std::vector<std::string> ids;
    for (const TaskV& t : Schedule::DueOn(s.db, SmallStore::D("2024-03-04"), kSaturday)) ids.push_back(t.Id());
    // t_c and t_b tie on order 1. The one created first comes first, although its id sorts later.
    EXPECT_EQ(ids, (std::vector<std::string>{"t_a", "t_c", "t_b"}));
}

}  // namespace
}  // namespace Tavrel::Core
