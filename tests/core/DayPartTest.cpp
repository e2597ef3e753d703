/*
 * Pins how a day part is validated and ranked, how a minute of the day maps to one, and how a task
 * gets its part from its own field or, failing that, from its reminder times.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/DayPart.h"
#include "core/TaskV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

// The empty part is valid yet shares rank 4 with unknown names, so a rank of 4 does not tell
// whether a part is valid. Matching is exact: case and a trailing space count.
TEST(DayPart, ValidityAndRank) {
    struct Case {
        const char* part;
        bool valid;
        int rank;
    } cases[] = {
        {"morning", true, 0}, {"noon", true, 1},   {"evening", true, 2}, {"night", true, 3},
        {"", true, 4},        {"Morning", false, 4}, {"dusk", false, 4},  {"night ", false, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayPart::IsValid(c.part), c.valid) << c.part;
        EXPECT_EQ(DayPart::Rank(c.part), c.rank) << c.part;
    }
    EXPECT_EQ(DayPart::Rank(std::string_view()), 4);
    EXPECT_EQ(DayPart::Order.size(), 5u);
    EXPECT_EQ(DayPart::Order[4], DayPart::Any);
}

// Minutes wrap by 1440 in both directions: -1200 and 1680 both become 240, the first minute of
// morning.
TEST(DayPart, OfMinuteWrapsAndSplitsTheDay) {
    struct Case {
        int minute;
        const char* part;
    } cases[] = {
        {-1, "night"},     {0, "night"},    {239, "night"},  {240, "morning"}, {719, "morning"},
        {720, "noon"},     {959, "noon"},   {960, "evening"}, {1259, "evening"}, {1260, "night"},
        {1439, "night"},   {1440, "night"}, {1680, "morning"}, {-1200, "morning"},
    };
    for (const auto& c : cases) EXPECT_EQ(DayPart::OfMinute(c.minute), c.part) << c.minute;
}

// An unknown part such as "dawn" is passed over, so 17:00, minute 1020, gives evening.
TEST(DayPart, OfTaskPrefersItsPartThenItsEarliestReminder) {
    struct Case {
        const char* data;
        const char* part;
    } cases[] = {
        {R"({"part":"evening","reminders":[{"time":"07:00"}]})", "evening"},
        {R"({"reminders":[{"time":"22:00"},{"time":"7:5"},{"time":"07:00"}]})", "morning"},
        {R"({"reminders":[{"time":"13:30"},{"time":"22:00"}]})", "noon"},
        {R"({"part":"dawn","reminders":[{"time":"17:00"}]})", "evening"},
        {R"({"reminders":[{"time":"25:00"},{"time":""},{"time":"x"}]})", ""},
        {R"({"reminders":[{}]})", "morning"},  // a reminder without a time reads 09:00
        {R"({})", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DayPart::Of(MakeFrom<TaskV>(c.data)), c.part) << c.data;
}
