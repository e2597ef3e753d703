/*
 * Checks how a clock turns UTC milliseconds into local days and minutes, and days back into
 * instants. A logical day begins at DayStartHour, while a calendar day begins at local midnight;
 * many cases sit on the minute where the two part. Fixed zones and a fixed current time make the
 * results independent of the host, except where the default clock itself is tested. The last tests
 * cover the ends of the 64-bit range and division of negative numbers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/FixedTimeZone.h"
#include "core/SystemTimeZone.h"

using namespace Tavrel::Core;

namespace {

constexpr std::int64_t kMinute = Days::MsPerMinute;
constexpr std::int64_t kHour = Days::MsPerHour;
constexpr std::int64_t kDay = Days::MsPerDay;

// The offset is in minutes east of UTC, so 210 means +03:30. The hour passes through the
// constructor and is limited to 0 to 12 there; a test that needs a later hour must assign
// DayStartHour afterwards.
Clock Fixed(std::int32_t offset, std::int32_t hour, std::int64_t now = 0) {
    return Clock(std::make_shared<FixedTimeZone>(offset), hour, [now] { return now; });
}

// A UTC instant from a day key and "HH:mm".
std::int64_t Utc(const char* key, const char* time) {
    // ParseTime counts minutes, and the 64-bit constants keep the products from overflowing 32
    // bits. For "1970-01-02" and "00:29" the sum is 86400000 + 1740000 = 88140000.
    return Days::Parse(key) * kDay + Days::ParseTime(time) * kMinute;
}

TEST(Clock, ConstructorClampsHourAndFillsDefaults) {
    struct Case {
        std::int32_t given, stored;
    } cases[] = {{15, 12}, {-3, 0}, {0, 0}, {8, 8}, {12, 12}};
    for (const auto& c : cases) EXPECT_EQ(Clock(nullptr, c.given).DayStartHour, c.stored) << c.given;

    Clock clock;
    EXPECT_TRUE(std::dynamic_pointer_cast<SystemTimeZone>(clock.Zone));
    EXPECT_EQ(clock.DayStartHour, 4);
    // The clock's reading must fall between two direct system readings, which avoids expecting an
    // exact time.
    std::int64_t before = Clock::SystemNowMs();
    std::int64_t now = clock.NowMs();
    EXPECT_GE(now, before);
    EXPECT_LE(now, Clock::SystemNowMs());
    // Catches a wrong unit: the same time in seconds would be about a thousand times too small.
    EXPECT_GT(now, Utc("2024-01-01", "00:00"));

    // The host assigns the settings' hour past the constructor.
    clock.DayStartHour = 20;
    EXPECT_EQ(clock.DayStartHour, 20);
}

TEST(Clock, NowAndToday) {
    // 2024-05-29 16:26:40 UTC
    Clock clock = Fixed(0, 4, 1717000000000);
    EXPECT_EQ(clock.NowMs(), 1717000000000);
    EXPECT_EQ(Days::Key(clock.Today()), "2024-05-29");
    // 02:30 local at +210 is still the day before.
    Clock night = Fixed(210, 4, Utc("2024-05-29", "23:00"));
    EXPECT_EQ(Days::Key(night.Today()), "2024-05-29");
    // The calendar day ignores the start hour. 23:00 UTC plus 210 minutes is 02:30 on the 30th,
    // and taking off 4 hours gives 22:30 on the 29th for the logical day.
    EXPECT_EQ(Days::Key(night.CalendarDay(night.NowMs())), "2024-05-30");
}

// Logical day, calendar day and minute of day of one instant.
TEST(Clock, LogicalAndCalendarDays) {
    // The logical day equals the calendar day of local time less the start hour, rounded down.
    // With offset 765 and hour 12, -46 minutes UTC is local minute 719; less 720 that is -1, so
    // the logical day is -1 although the calendar day is 0.
    struct Case {
        const char* name;
        std::int32_t offset, hour;
        std::int64_t utc;
        std::int32_t logical, calendar, minute;
    } cases[] = {
        {"+03:30, 03:59 local", 210, 4, Utc("1970-01-02", "00:29"), 0, 1, 239},
        {"+03:30, 04:00 local", 210, 4, Utc("1970-01-02", "00:30"), 1, 1, 240},
        {"UTC, 1 ms before 1970", 0, 4, -1, -1, -1, 1439},
        {"UTC, 03:59:59.999", 0, 4, 4 * kHour - 1, -1, 0, 239},
        {"UTC, 04:00", 0, 4, 4 * kHour, 0, 0, 240},
        {"UTC, hour 0 at midnight", 0, 0, kDay, 1, 1, 0},
        {"UTC, hour 0 just before", 0, 0, kDay - 1, 0, 0, 1439},
        {"+05:45, 04:00 local", 345, 4, Utc("1970-01-01", "22:15"), 1, 1, 240},
        {"+05:45, 03:59 local", 345, 4, Utc("1970-01-01", "22:14"), 0, 1, 239},
        {"-09:30, previous afternoon", -570, 0, 0, -1, -1, 870},
        {"-09:30, 04:00 local", -570, 4, Utc("1970-01-01", "13:30"), 0, 0, 240},
        {"+12:45, hour 12, 12:45 local", 765, 12, 0, 0, 0, 765},
        {"+12:45, hour 12, 11:59 local", 765, 12, -46 * kMinute, -1, 0, 719},
        {"+14:00, hour 8, next day 07:59", 840, 8, Utc("2024-02-28", "17:59"), Days::Parse("2024-02-28"),
         Days::Parse("2024-02-29"), 479},
        {"-12:00, hour 8, 2024-03-01 07:59", -720, 8, Utc("2024-03-01", "19:59"), Days::Parse("2024-02-29"),
         Days::Parse("2024-03-01"), 479},
        {"hour 20 set past the clamp", 0, 20, Utc("2024-03-01", "19:59"), Days::Parse("2024-02-29"),
         Days::Parse("2024-03-01"), 1199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock = Fixed(c.offset, 0);
        // Assigned after construction because the constructor would turn the last case's 20 into
        // 12.
        clock.DayStartHour = c.hour;
        EXPECT_EQ(clock.LocalMs(c.utc), c.utc + c.offset * kMinute);
        EXPECT_EQ(clock.DayOf(c.utc), c.logical);
        EXPECT_EQ(clock.CalendarDay(c.utc), c.calendar);
        // Minutes count from local midnight whatever the start hour: 19:59 gives 1199 even with
        // hour 20.
        EXPECT_EQ(clock.MinuteOfDay(c.utc), c.minute);
    }
}

TEST(Clock, InstantsOfLocalTimes) {
    Clock utc = Fixed(0, 4);
    EXPECT_EQ(utc.StartOf(0), 4 * kHour);
    // Minutes before the start hour lie at the end of the logical day. With hour 4, minute 240 is
    // the first of day 0 and minute 239 the last, one calendar day later.
    EXPECT_EQ(utc.UtcOfLogical(0, 120), kDay + 2 * kHour);  // 02:00 belongs to the next calendar day
    EXPECT_EQ(utc.UtcOfLogical(0, 239), kDay + 239 * kMinute);
    EXPECT_EQ(utc.UtcOfLogical(0, 240), 4 * kHour);
    EXPECT_EQ(utc.UtcOf(-1, 0), -kDay);

    Clock tehran = Fixed(210, 4);
    std::int32_t day = Days::Parse("2024-05-29");
    EXPECT_EQ(tehran.StartOf(day), Utc("2024-05-29", "00:30"));
    EXPECT_EQ(tehran.UtcOf(day, 0), Utc("2024-05-28", "20:30"));
    EXPECT_EQ(tehran.UtcOfLogical(day, 90), Utc("2024-05-29", "22:00"));  // 01:30 on the 30th
    EXPECT_EQ(tehran.DayOf(tehran.StartOf(day)), day);
    // One millisecond before the start belongs to the previous logical day, so days meet without
    // gap or overlap.
    EXPECT_EQ(tehran.DayOf(tehran.StartOf(day) - 1), day - 1);

    Clock late = Fixed(-570, 12);
    EXPECT_EQ(late.StartOf(day), Utc("2024-05-29", "21:30"));
    EXPECT_EQ(late.UtcOfLogical(day, 719), Utc("2024-05-30", "21:29"));

    // Far days compute in 64 bits.
    EXPECT_EQ(utc.UtcOfLogical(INT_MAX, 0), (static_cast<std::int64_t>(INT_MAX) + 1) * kDay);
    EXPECT_EQ(utc.StartOf(INT_MIN), static_cast<std::int64_t>(INT_MIN) * kDay + 4 * kHour);
}

TEST(Clock, FarInstantsGiveTheInvalidDay) {
    Clock east = Fixed(840, 4);
    Clock west = Fixed(-720, 4);
    // These instants lie far more days from 1970 than a 32-bit day number can hold. The ones 1000
    // ms from the ends would also overflow once the zone offset is added.
    for (std::int64_t t : {INT64_MAX, INT64_MIN, INT64_MAX - 1000, INT64_MIN + 1000}) {
        EXPECT_EQ(east.DayOf(t), Days::Invalid) << t;
        EXPECT_EQ(west.CalendarDay(t), Days::Invalid) << t;
        std::int32_t minute = east.MinuteOfDay(t);
        EXPECT_GE(minute, 0);
        EXPECT_LT(minute, 1440);
    }
    // Local time stays at the end of the 64-bit range instead of wrapping round.
    EXPECT_EQ(east.LocalMs(INT64_MAX), INT64_MAX);
    EXPECT_EQ(west.LocalMs(INT64_MIN), INT64_MIN);
    // The last instants that still have day numbers.
    EXPECT_EQ(east.CalendarDay(static_cast<std::int64_t>(INT_MAX) * kDay - 840 * kMinute), INT_MAX);
    EXPECT_EQ(east.CalendarDay(static_cast<std::int64_t>(INT_MAX + 1LL) * kDay - 840 * kMinute), Days::Invalid);
}

// The quotient rounds down, where C++ division rounds toward zero: -7 / 2 gives -4, not -3. That
// puts the millisecond before 1970 in day -1 instead of day 0.
TEST(Clock, FloorDiv) {
    struct Case {
        std::int64_t a, b;
        std::int32_t q;
    } cases[] = {{7, 2, 3}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {-1, kDay, -1}, {0, 5, 0}, {6, 3, 2}, {-6, 3, -2}};
    for (const auto& c : cases) EXPECT_EQ(Clock::FloorDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

}  // namespace
