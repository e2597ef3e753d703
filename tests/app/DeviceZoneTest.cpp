/*
 * Checks the device's time zone as the app sees it: offsets are asked of the Java plugin once per
 * UTC hour, at its half past, and kept until a refresh or until the cache is full. A small plugin
 * that records each question is registered before each test, so the tests can tell a cached answer
 * from a new one. DeviceZone reads the zone id when it is built, so the plugin or the TZ variable
 * must be set up before that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PluginFixture.h"
#include "app/DeviceZone.h"
#include "app/Native.h"
#include "platform/JavaBridge.h"
#include "platform/MachineZone.h"

using namespace Tavrel;
using Platform::JavaBridge;
using Platform::JavaClass;
using Platform::JavaType;
using Platform::JavaValue;

namespace {

constexpr std::int64_t kHour = 3600000;
// 2026-03-08 07:00 UTC: New York leaves 02:00 EST for 03:00 EDT.
constexpr std::int64_t kSpring = 1772953200000;

// Only the zone methods, with every offset question recorded; answers from the machine's zone
// rules for the zone it is told.
class ZonePlugin : public JavaClass {
public:
    // The signatures are static because the caller gets a pointer to them, which must stay valid
    // after the call. Other names give null, meaning no such method.
    const Method* Find(std::string_view m) const override {
        static const Method id{{}, JavaType::String}, offset{{JavaType::String, JavaType::Long}, JavaType::Int};
        return m == "timeZoneId" ? &id : m == "offsetMinutes" ? &offset : nullptr;
    }
    JavaValue Invoke(std::string_view m, const std::vector<JavaValue>& a) override {
        if (m == "timeZoneId") return zone;
        // Noted before an answer is chosen, so the count is right for both the fixed answer and
        // the zone rules. Find offers only two methods, so whatever reaches this line is an offset
        // question with a string and a long.
        asked.emplace_back(std::get<std::string>(a[0]), std::get<std::int64_t>(a[1]));
        if (answer) return *answer;
        return Platform::MachineZone::OffsetMinutes(std::get<std::string>(a[0]), std::get<std::int64_t>(a[1]));
    }
    std::string zone = "America/New_York";
    std::optional<std::int32_t> answer;
    std::vector<std::pair<std::string, std::int64_t>> asked;
};

class DeviceZoneTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        plugin_ = std::make_shared<ZonePlugin>();
        // The plugin goes in under the class name the app's native calls use. The fixture keeps a
        // share of it to change its answers and read its questions.
        JavaBridge::Register(std::string(Native::Class), plugin_);
    }
    std::shared_ptr<ZonePlugin> plugin_;
};

TEST_F(DeviceZoneTest, EachUtcHourTakesTheOffsetAtItsHalfPast) {
    DeviceZone zone;
    EXPECT_EQ(zone.Id, "America/New_York");
    struct Case {
        const char* name;
        std::int64_t at;
        std::int32_t offset;
    };
    // One millisecond before the change is 06:59:59.999 UTC, in the hour asked at 06:30, still
    // -300. The change at 07:00 belongs to the hour asked at 07:30, already -240.
    const Case cases[] = {
        {"the hour before the change", kSpring - 1, -300},
        {"the change itself belongs to the hour it starts", kSpring, -240},
        {"later in that hour", kSpring + 59 * 60000, -240},
        {"same hour again", kSpring + 1, -240},
    };
    for (const Case& c : cases) EXPECT_EQ(zone.OffsetMinutesAt(c.at), c.offset) << c.name;
    // Two hours asked, one question each, at their half past.
    EXPECT_EQ(plugin_->asked, (std::vector<std::pair<std::string, std::int64_t>>{
                                  {"America/New_York", kSpring - kHour / 2},
                                  {"America/New_York", kSpring + kHour / 2},
                              }));
}

TEST_F(DeviceZoneTest, InstantsBefore1970FloorToTheirHour) {
    DeviceZone zone;
    plugin_->answer = 0;
    // -1 lies in the hour from -3600000 to 0, asked at -1800000, and -3600000 starts that same
    // hour. -3600001 is in the hour before, asked at -5400000. Division that rounds towards zero
    // would put -1 in the hour after 1970 began.
    zone.OffsetMinutesAt(-1);
    zone.OffsetMinutesAt(-kHour);
    zone.OffsetMinutesAt(-kHour - 1);
    ASSERT_EQ(plugin_->asked.size(), 2u);
    EXPECT_EQ(plugin_->asked[0].second, -kHour / 2);
    EXPECT_EQ(plugin_->asked[1].second, -kHour - kHour / 2);
}

TEST_F(DeviceZoneTest, AFullCacheIsClearedBeforeTheNextNewHour) {
    DeviceZone zone;
    plugin_->answer = 60;
    // The loop includes MaxCached itself, so it stores one hour more than that number. The cache
    // is cleared only when a new hour finds it above the limit.
    for (std::int64_t h = 0; h <= static_cast<std::int64_t>(DeviceZone::MaxCached); ++h) zone.OffsetMinutesAt(h * kHour);
    EXPECT_EQ(zone.Cached(), 20001u);
    zone.OffsetMinutesAt(0);  // cached: no question, nothing cleared
    EXPECT_EQ(zone.Cached(), 20001u);
    zone.OffsetMinutesAt(20001 * kHour);
    EXPECT_EQ(zone.Cached(), 1u);
    // 20001 questions from the loop and one for the last hour. The second call for hour 0 asked
    // nothing.
    EXPECT_EQ(plugin_->asked.size(), 20002u);
}

TEST_F(DeviceZoneTest, RefreshTakesTheNewZoneAndAsksAgain) {
    DeviceZone zone;
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring), -240);
    plugin_->zone = "Asia/Tokyo";
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring), -240);  // within one foreground stretch, unseen
    zone.Refresh();
    EXPECT_EQ(zone.Id, "Asia/Tokyo");
    // The same instant as before, so the old -240 would come back if the refresh changed the id
    // but kept the cached hours.
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring), 540);
    EXPECT_EQ(plugin_->asked.back(), (std::pair<std::string, std::int64_t>{"Asia/Tokyo", kSpring + kHour / 2}));
}

TEST_F(DeviceZoneTest, NoPluginMeansUtcWithoutAnError) {
    // Takes away the plugin registered in SetUp, before the zone is built and asks for its id.
    JavaBridge::Reset();
    DeviceZone zone;
    EXPECT_EQ(zone.Id, "");
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring), 0);
    // The 0 given for want of an answer is cached like a real offset, so a missing plugin doesn't
    // fill the log with one line per call.
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring + 1), 0);
    EXPECT_EQ(logged_.size(), 2u);  // the zone id and one offset; the second is cached
}

TEST_F(DeviceZoneTest, TheDesktopPluginFollowsAPinnedMachineZone) {
    JavaBridge::Reset();
    Install();
    const char* old = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", "America/New_York", 1);
    DeviceZone zone;
    EXPECT_EQ(zone.Id, "America/New_York");
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring - 1), -300);
    EXPECT_EQ(zone.OffsetMinutesAt(kSpring), -240);
    // Puts the process back as it was for later tests. A variable that was absent is removed,
    // since an empty one is not the same, and tzset makes the C library read it again.
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
