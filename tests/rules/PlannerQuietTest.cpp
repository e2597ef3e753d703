/*
 * Checks how quiet-hour rules drop, move or pass a planned entry, and where a quiet window ends.
 * Each table row gives rules as JSON text, the entry's local time and two flags; the parameterised
 * test builds the entry, lets Planner::ApplyQuiet change it in place, then compares the returned
 * verdict and the resulting time. A second test calls Planner::InWindow directly for the end
 * instant that it writes to its out parameter. Times go through PlannerStore::Local, which does
 * its own zone arithmetic, so an expected value does not depend on the clock under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlannerStore.h"
#include "core/Json.h"
#include "core/QuietRule.h"
#include "rules/PlanEntry.h"
#include "rules/Planner.h"

namespace Tavrel::Core {
namespace {

using Testing::PlannerStore;

// Expects the text of a JSON array of objects, and keeps their order, which matters because the
// first matching rule decides. The parsed document stays in a named local so that it outlives the
// loop over its list.
std::vector<QuietRule> Rules(const char* json) {
    std::vector<QuietRule> rules;
    Json list = Json::Parse(json);
    for (const Json& r : *list.AsList()) rules.emplace_back(r.AsMap());
    return rules;
}

// One row of the table. When kept is false, keptAt is not read, so those rows leave it empty and
// it does not reach the time parser.
struct QuietCase {
    const char* name;
    const char* rules;
    const char* at;  // local time; 2024-03-04 is a Monday
    bool alarm;
    bool mustDeliver;
    bool kept;
    const char* keptAt;  // where a kept entry ends up
};

// These are bare string literals, so that "[" NIGHT_SKIP "]" joins into one JSON array at compile
// time. Both windows end earlier on the clock than they begin, which makes them run past midnight.
#define NIGHT_SKIP R"({"from":"22:00","to":"07:00","mode":"skip"})"
#define NIGHT_DELAY R"({"from":"22:00","to":"07:00","mode":"delay"})"

// Windows include their start and exclude their end: 22:00 is moved, 07:00 is left alone. After a
// move the rules are tried again at the new time, so 23:00 goes to 07:00, falls into the 06:30
// window and ends at 08:00. Three moves are allowed; an entry needing a fourth is dropped, even
// with mustDeliver set. That flag otherwise turns a skip into a delay to the window's end.
const QuietCase kQuietCases[] = {
    {"skip_drops", "[" NIGHT_SKIP "]", "2024-03-04 23:00", false, false, false, ""},
    {"skip_drops_after_midnight", "[" NIGHT_SKIP "]", "2024-03-05 03:00", false, false, false, ""},
    {"before_window", "[" NIGHT_SKIP "]", "2024-03-04 21:59", false, false, true, "2024-03-04 21:59"},
    {"window_end_is_outside", "[" NIGHT_SKIP "]", "2024-03-05 07:00", false, false, true, "2024-03-05 07:00"},
    {"alarm_passes_a_rule_that_allows_alarms", "[" NIGHT_SKIP "]", "2024-03-04 23:00", true, false, true,
     "2024-03-04 23:00"},
    {"alarm_caught_by_a_rule_without_alarms", R"([{"from":"22:00","to":"07:00","alarms":false}])",
     "2024-03-04 23:00", true, false, false, ""},
    {"must_deliver_is_delayed_by_a_skip_rule", "[" NIGHT_SKIP "]", "2024-03-04 23:00", false, true, true,
     "2024-03-05 07:00"},
    {"delay_in_the_evening", "[" NIGHT_DELAY "]", "2024-03-04 22:00", false, false, true, "2024-03-05 07:00"},
    {"delay_after_midnight", "[" NIGHT_DELAY "]", "2024-03-05 03:00", false, false, true, "2024-03-05 07:00"},
    {"same_day_delay", R"([{"from":"12:00","to":"14:00","mode":"delay"}])", "2024-03-04 13:59", false, false, true,
     "2024-03-04 14:00"},
    {"chained_delays", "[" NIGHT_DELAY R"(,{"from":"06:30","to":"08:00","mode":"delay"}])", "2024-03-04 23:00",
     false, false, true, "2024-03-05 08:00"},
    {"three_moves_kept",
     R"([{"from":"22:00","to":"23:00","mode":"delay"},{"from":"23:00","to":"23:30","mode":"delay"},
         {"from":"23:30","to":"23:45","mode":"delay"}])",
     "2024-03-04 22:30", false, false, true, "2024-03-04 23:45"},
    {"fourth_move_drops",
     R"([{"from":"22:00","to":"23:00","mode":"delay"},{"from":"23:00","to":"23:30","mode":"delay"},
         {"from":"23:30","to":"23:45","mode":"delay"},{"from":"23:45","to":"23:50","mode":"delay"}])",
     "2024-03-04 22:30", false, true, false, ""},
    {"first_matching_rule_decides", "[" NIGHT_SKIP R"(,{"from":"21:00","to":"23:00","mode":"delay"}])",
     "2024-03-04 22:30", false, false, false, ""},
    {"rules_looked_at_again_after_a_move", R"([{"from":"21:00","to":"23:00","mode":"delay"},)" NIGHT_SKIP "]",
     "2024-03-04 21:30", false, false, false, ""},
    {"from_equal_to_never_matches", R"([{"from":"22:00","to":"22:00"}])", "2024-03-04 22:00", false, false, true,
     "2024-03-04 22:00"},
    {"unreadable_time_never_matches", R"([{"from":"late","to":"07:00"},{"from":"22:00","to":"7"}])",
     "2024-03-04 23:00", false, false, true, "2024-03-04 23:00"},
    {"disabled_rule", R"([{"from":"22:00","to":"07:00","enabled":false}])", "2024-03-04 23:00", false, false, true,
     "2024-03-04 23:00"},
    // The weekdays of an overnight rule name the evening the window begins on.
    {"monday_night_on_monday_evening", R"([{"from":"22:00","to":"07:00","days":[1]}])", "2024-03-04 23:00", false,
     false, false, ""},
    {"monday_night_on_tuesday_morning", R"([{"from":"22:00","to":"07:00","days":[1]}])", "2024-03-05 03:00", false,
     false, false, ""},
    {"monday_night_not_on_monday_morning", R"([{"from":"22:00","to":"07:00","days":[1]}])", "2024-03-04 03:00",
     false, false, true, "2024-03-04 03:00"},
    {"same_day_rule_on_another_weekday", R"([{"from":"12:00","to":"14:00","mode":"delay","days":[2]}])",
     "2024-03-04 13:00", false, false, true, "2024-03-04 13:00"},
};

class PlannerQuiet : public testing::TestWithParam<QuietCase> {};

TEST_P(PlannerQuiet, Resolve) {
    const QuietCase& c = GetParam();
    PlannerStore s;
    PlanEntry e;
    e.At = PlannerStore::Local(c.at);
    e.AlarmStyle = c.alarm;
    e.MustDeliver = c.mustDeliver;
    // A wrong verdict ends the case here, since the time of an entry is only meaningful once it is
    // known to be kept.
    ASSERT_EQ(Planner::ApplyQuiet(e, Rules(c.rules), s.clock), c.kept);
    if (c.kept) {
        EXPECT_EQ(e.At, PlannerStore::Local(c.keptAt));
    }
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlannerQuiet, testing::ValuesIn(kQuietCases),
                         [](const testing::TestParamInfo<QuietCase>& i) { return std::string(i.param.name); });

TEST(PlannerQuietWindow, EndsWhereTheWindowEnds) {
    PlannerStore s;
    QuietRule night = Rules("[" NIGHT_SKIP "]")[0];
    std::int64_t end = -1;
    // 22:00 on Monday and 06:59 on Tuesday lie in the same window, so both must report Tuesday
    // 07:00, though the second is asked on the day the window ends.
    EXPECT_TRUE(Planner::InWindow(PlannerStore::Local("2024-03-04 22:00"), night, s.clock, end));
    EXPECT_EQ(end, PlannerStore::Local("2024-03-05 07:00"));
    EXPECT_TRUE(Planner::InWindow(PlannerStore::Local("2024-03-05 06:59"), night, s.clock, end));
    EXPECT_EQ(end, PlannerStore::Local("2024-03-05 07:00"));
    EXPECT_FALSE(Planner::InWindow(PlannerStore::Local("2024-03-05 12:00"), night, s.clock, end));
    // A miss overwrites the end left by the previous call with 0, so a caller cannot carry over an
    // old one.
    EXPECT_EQ(end, 0);
}

}  // namespace
}  // namespace Tavrel::Core
