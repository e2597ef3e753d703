#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "core/Days.h"
#include "core/SystemTimeZone.h"

using namespace Tavrel::Core;

namespace {

constexpr std::int64_t kMinute = Days::MsPerMinute;

std::int64_t Utc(const char* key, const char* time) {
    return Days::Parse(key) * Days::MsPerDay + Days::ParseTime(time) * kMinute;
}

// Pins the process's zone for one test and puts the old one back.
class PinnedZone : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void Pin(const char* zone) {
        if (!pinned_) {
            const char* old = std::getenv("TZ");
            if (old) saved_ = old;
            pinned_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }

    SystemTimeZone zone_;

private:
    bool pinned_ = false;
    std::optional<std::string> saved_;
};

struct OffsetCase {
    const char* zone;
    std::int64_t utc;
    std::int32_t offset;
};

TEST_F(PinnedZone, OffsetsFollowTheZoneRules) {
    const OffsetCase cases[] = {
        {"America/New_York", Utc("2024-01-15", "12:00"), -300},
        {"America/New_York", Utc("2024-03-10", "06:59") + 59999, -300},  // last EST instant
        {"America/New_York", Utc("2024-03-10", "07:00"), -240},
        {"America/New_York", Utc("2024-11-03", "05:59") + 59999, -240},
        {"America/New_York", Utc("2024-11-03", "06:00"), -300},
        {"Europe/London", Utc("2024-03-31", "00:59"), 0},
        {"Europe/London", Utc("2024-03-31", "01:00"), 60},
        {"Europe/London", Utc("2024-10-27", "00:59"), 60},
        {"Europe/London", Utc("2024-10-27", "01:00"), 0},
        // British Standard Time kept UTC+1 all year round 1968-1971, so 1970 began at +60.
        {"Europe/London", 0, 60},
        {"Europe/London", Utc("1960-01-01", "00:00"), 0},
        {"Europe/London", Utc("2100-07-01", "00:00"), 60},
        {"Asia/Tehran", Utc("2021-06-01", "00:00"), 270},
        {"Asia/Tehran", Utc("2024-06-01", "00:00"), 210},
        {"Asia/Kathmandu", Utc("2024-06-01", "00:00"), 345},
        {"Pacific/Chatham", Utc("2024-01-15", "00:00"), 825},
        {"UTC", Utc("2024-06-01", "00:00"), 0},
        // Mean-time offsets with half minutes round to even: -44:30 to -44, +17:30 to +18.
        {"Africa/Monrovia", Utc("1960-01-01", "00:00"), -44},
        {"Europe/Brussels", Utc("1870-01-01", "00:00"), 18},
        // A POSIX rule without a database file.
        {"XYZ-3:30", Utc("2024-06-01", "00:00"), 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.utc));
        Pin(c.zone);
        EXPECT_EQ(zone_.OffsetMinutesAt(c.utc), c.offset);
    }
}

TEST_F(PinnedZone, FarInstantsNeverFail) {
    Pin("Europe/London");
    // Some offset London has had (mean time -0:01:15 up to double summer time +2), or 0.
    for (std::int64_t t : {INT64_MAX, INT64_MIN, INT64_MIN + 1, std::int64_t{-1}}) {
        std::int32_t offset = zone_.OffsetMinutesAt(t);
        EXPECT_GE(offset, -1) << t;
        EXPECT_LE(offset, 120) << t;
    }
}

struct LocalCase {
    const char* name;
    const char* day;    // calendar day key
    const char* local;  // local time
    std::int64_t utc;
};

void ExpectInstants(const Clock& clock, std::initializer_list<LocalCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clock.UtcOf(Days::Parse(c.day), Days::ParseTime(c.local)), c.utc);
    }
}

// Local times around the changes: the second offset read decides, so a skipped time lands on one
// side of the change and a repeated time on one of its two instants.
TEST_F(PinnedZone, LocalTimesAcrossChangesInNewYork) {
    Pin("America/New_York");
    Clock clock(std::make_shared<SystemTimeZone>(), 4);
    ExpectInstants(clock, {
        {"before the gap", "2024-03-10", "01:59", Utc("2024-03-10", "06:59")},
        {"in the gap", "2024-03-10", "02:30", Utc("2024-03-10", "06:30")},
        {"gap end", "2024-03-10", "03:00", Utc("2024-03-10", "07:00")},
        {"after the gap", "2024-03-10", "03:30", Utc("2024-03-10", "07:30")},
        {"day start after the gap", "2024-03-10", "04:00", Utc("2024-03-10", "08:00")},
        {"before the overlap", "2024-11-03", "00:30", Utc("2024-11-03", "04:30")},
        {"in the overlap: the first 01:30", "2024-11-03", "01:30", Utc("2024-11-03", "05:30")},
        {"after the overlap", "2024-11-03", "02:30", Utc("2024-11-03", "07:30")},
        {"day start after the overlap", "2024-11-03", "04:00", Utc("2024-11-03", "09:00")},
    });

    // Logical days across the changes: 4:00 to 4:00 local, 23 and 25 hours long.
    std::int32_t mar9 = Days::Parse("2024-03-09"), nov2 = Days::Parse("2024-11-02");
    EXPECT_EQ(clock.StartOf(mar9), Utc("2024-03-09", "09:00"));
    EXPECT_EQ(clock.StartOf(mar9 + 1) - clock.StartOf(mar9), 23 * Days::MsPerHour);
    EXPECT_EQ(clock.StartOf(nov2), Utc("2024-11-02", "08:00"));
    EXPECT_EQ(clock.StartOf(nov2 + 1) - clock.StartOf(nov2), 25 * Days::MsPerHour);
    EXPECT_EQ(clock.DayOf(Utc("2024-03-10", "07:59")), mar9);  // 03:59 EDT
    EXPECT_EQ(clock.DayOf(Utc("2024-03-10", "08:00")), mar9 + 1);
    EXPECT_EQ(clock.DayOf(Utc("2024-11-03", "08:59")), nov2);  // 03:59 EST
    EXPECT_EQ(clock.DayOf(Utc("2024-11-03", "09:00")), nov2 + 1);
    // Both 01:30s of the repeated hour are minute 90 of the calendar day and belong to Nov 2.
    for (const char* t : {"05:30", "06:30"}) {
        EXPECT_EQ(clock.MinuteOfDay(Utc("2024-11-03", t)), 90) << t;
        EXPECT_EQ(clock.CalendarDay(Utc("2024-11-03", t)), nov2 + 1) << t;
        EXPECT_EQ(clock.DayOf(Utc("2024-11-03", t)), nov2) << t;
    }
    // 01:30 at night belongs to the logical day before: the first 01:30 of Nov 3.
    EXPECT_EQ(clock.UtcOfLogical(nov2, 90), Utc("2024-11-03", "05:30"));
}

TEST_F(PinnedZone, LocalTimesAcrossChangesInLondon) {
    Pin("Europe/London");
    Clock clock(nullptr, 4);
    ExpectInstants(clock, {
        {"before the gap", "2024-03-31", "00:59", Utc("2024-03-31", "00:59")},
        {"in the gap", "2024-03-31", "01:30", Utc("2024-03-31", "01:30")},
        {"after the gap", "2024-03-31", "02:30", Utc("2024-03-31", "01:30")},
        {"before the overlap", "2024-10-27", "00:30", Utc("2024-10-26", "23:30")},
        {"in the overlap: the second 01:30", "2024-10-27", "01:30", Utc("2024-10-27", "01:30")},
        {"after the overlap", "2024-10-27", "02:30", Utc("2024-10-27", "02:30")},
    });
    std::int32_t mar31 = Days::Parse("2024-03-31");
    EXPECT_EQ(clock.StartOf(mar31), Utc("2024-03-31", "03:00"));
    // The change falls at night, so the logical day before it is the short one.
    EXPECT_EQ(clock.StartOf(mar31) - clock.StartOf(mar31 - 1), 23 * Days::MsPerHour);
    EXPECT_EQ(clock.StartOf(mar31 + 1) - clock.StartOf(mar31), 24 * Days::MsPerHour);
}

}  // namespace
