/*
 * Drives the desktop plugin through the Native calls the app uses and checks that it behaves as a
 * phone would: it stores the plan, hands out queued events, answers pickers, writes backups and
 * records device calls. A test scripts its input on the plugin that Install() returns, calls
 * Native, runs Native::Poll() where the answer comes later, and then reads the plugin's records or
 * the files it left. The data folder outlives a second Install(), and now_ decides which plan
 * entries still lie ahead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PluginFixture.h"
#include "app/Native.h"
#include "core/J.h"
#include "core/Json.h"
#include "platform/MachineZone.h"

using namespace Tavrel;
using Core::J;
using Core::Json;
using Platform::JavaBridge;
namespace fs = std::filesystem;

namespace {

using StandInTest = PluginFixture;

Core::MapPtr Obj(const char* json) { return Json::ParseObject(json); }

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    // An output stream does not create missing folders, and the test folders do not exist yet.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST_F(StandInTest, ThePlanIsKeptOnDiskAndSummarised) {
    Install();
    const std::string plan =
        "{\"version\":1,\"entries\":[{\"id\":\"a\",\"at\":1767225000000},{\"id\":\"b\",\"at\":1767232800000},"
        "{\"id\":\"c\",\"at\":1767229200000}]}";
    // One entry lies before now (00:00): a phone has nothing left to fire for it.
    EXPECT_EQ(Native::Schedule(plan), 2);
    // The text is stored as it was given, with the past entry still in it; only the counting
    // leaves that entry out.
    EXPECT_EQ(ReadFile(Path("data/plan.json")), plan);
    EXPECT_FALSE(fs::exists(Path("data/plan.json.tmp")));
    auto summary = Native::Summary();
    EXPECT_EQ(J::Long(summary, "count"), 2);
    // nextAt is the earliest time still ahead, not the first in the list. With now at
    // 1767225600000, a is ten minutes past, b is two hours ahead and c one hour ahead, so c is
    // reported although b is listed before it.
    EXPECT_EQ(J::Long(summary, "nextAt"), 1767229200000);

    // The plan outlives the app, as the phone's alarms do; once its last entry has passed it
    // reports nothing planned.
    JavaBridge::Reset();
    Native::Reset();
    // Now equals the time of the last entry exactly, and the count is 0: an entry is planned only
    // while its time is later than now.
    now_ = 1767232800000;
    Install();
    summary = Native::Summary();
    EXPECT_EQ(J::Long(summary, "count"), 0);
    EXPECT_EQ(J::Long(summary, "nextAt"), 0);
}

TEST_F(StandInTest, ABadPlanIsRefusedAndTheOldOneKept) {
    Install();
    ASSERT_EQ(Native::Schedule("{\"entries\":[{\"at\":1767229200000}]}"), 1);
    // The refusal surfaces as a failed call, which gives 0 and one warning. The summary then shows
    // that the stored plan was not replaced before the new text had been read.
    EXPECT_EQ(Native::Schedule("[not a plan"), 0);
    EXPECT_EQ(J::Long(Native::Summary(), "count"), 1);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].rfind("[Tavrel] native schedule: ", 0), 0u);
}

TEST_F(StandInTest, QueuesAreTakenOnceInOrder) {
    auto& plugin = Install();
    plugin.PushAction(Obj("{\"type\":\"done\",\"id\":\"n1\",\"taskId\":\"t_a\",\"day\":\"2026-01-01\"}"));
    plugin.PushAction(Obj("{\"type\":\"snooze\",\"id\":\"n2\"}"));
    plugin.PushFired(Obj("{\"id\":\"n1\",\"kind\":\"reminder\",\"outcome\":\"shown\"}"));
    plugin.PushTap(Obj("{\"kind\":\"reminder\",\"taskId\":\"t_a\",\"day\":\"2026-01-01\"}"));
    plugin.PushTap(Obj("{\"kind\":\"briefing\"}"));
    plugin.PushDeepLink("tavrel://auth?code=1");

    // PopActions() and PopFired() empty their whole queue in one call, oldest first. Taps are
    // handed out one per call, so two pushes need two calls.
    auto actions = Native::PopActions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(J::Str(actions[0], "taskId"), "t_a");
    EXPECT_EQ(J::Str(actions[1], "type"), "snooze");
    EXPECT_TRUE(Native::PopActions().empty());
    EXPECT_EQ(Native::PopFired().size(), 1u);
    EXPECT_TRUE(Native::PopFired().empty());
    EXPECT_EQ(J::Str(Native::TakeTap(), "kind"), "reminder");
    EXPECT_EQ(J::Str(Native::TakeTap(), "kind"), "briefing");
    EXPECT_EQ(Native::TakeTap(), nullptr);
    EXPECT_EQ(Native::TakeDeepLink(), "tavrel://auth?code=1");
    EXPECT_EQ(Native::TakeDeepLink(), std::nullopt);
    // Asking an empty queue is an ordinary answer, null or nullopt, and must not be logged as a
    // failure.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StandInTest, APickedImageIsATemporaryCopy) {
    // The text file shows that the folder is filtered by kind. The pictures are written in reverse
    // name order, so "first" can only come from sorting by name.
    WriteFile(Path("pictures/b.png"), "second");
    WriteFile(Path("pictures/a.jpg"), "first");
    WriteFile(Path("pictures/notes.txt"), "not a picture");
    Platform::DesktopPlugin::Options o;
    o.ImageFolder = Path("pictures");
    auto& plugin = Install(std::move(o));
    plugin.ScriptImage(Path("pictures/b.png"));
    plugin.ScriptImage(std::nullopt);

    std::vector<std::pair<std::optional<std::string>, std::string>> got;
    auto done = [&](std::optional<std::string> p, std::string e) { got.emplace_back(p, e); };
    Native::PickImage(false, done);
    Native::PickImage(true, done);
    Native::PickImage(false, done);
    EXPECT_TRUE(got.empty());  // answers come through the poll
    Native::Poll();
    ASSERT_EQ(got.size(), 3u);
    // Scripted first, then the cancelled one, then the folder's first picture.
    ASSERT_TRUE(got[0].first);
    EXPECT_EQ(ReadFile(*got[0].first), "second");
    // The path handed out lies in the temporary folder and not next to the original.
    EXPECT_EQ(fs::path(*got[0].first).parent_path(), fs::path(Path("tmp")));
    EXPECT_EQ(got[0].second, "");
    // A cancel and a failed start both give no path. The word tells them apart: "cancelled" here,
    // "failed" when the call could not start.
    EXPECT_EQ(got[1], (std::pair<std::optional<std::string>, std::string>{std::nullopt, "cancelled"}));
    ASSERT_TRUE(got[2].first);
    EXPECT_EQ(ReadFile(*got[2].first), "first");
    // The app may delete what it was handed; the user's files stay.
    fs::remove(*got[0].first);
    fs::remove(*got[2].first);
    EXPECT_TRUE(fs::exists(Path("pictures/a.jpg")));
    EXPECT_TRUE(fs::exists(Path("pictures/b.png")));
    EXPECT_FALSE(Native::HasPending());
}

TEST_F(StandInTest, PickSoundAnswersFromTheScriptThenTheFolder) {
    WriteFile(Path("sounds/Bell.wav"), "RIFF");
    Platform::DesktopPlugin::Options o;
    o.SoundFolder = Path("sounds");
    auto& plugin = Install(std::move(o));
    plugin.ScriptSound(Platform::DesktopPlugin::Picked{"content://media/7", "Chime"});
    plugin.ScriptSound(std::nullopt);
    std::vector<std::pair<std::optional<std::string>, std::string>> got;
    // Three picks meet two scripted answers, so the third falls through to the folder.
    for (int i = 0; i < 3; ++i)
        Native::PickSound("tav_bell", "Sound", [&](std::optional<std::string> v, std::string t) { got.emplace_back(v, t); });
    Native::Poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, "content://media/7");
    // For sounds, the second argument of a successful answer is the title to show.
    EXPECT_EQ(got[0].second, "Chime");
    EXPECT_EQ(got[1].first, std::nullopt);
    EXPECT_EQ(got[2].first, "file://" + fs::absolute(Path("sounds/Bell.wav")).string());
    EXPECT_EQ(got[2].second, "Bell");
}

TEST_F(StandInTest, BackupsGoToTheChosenFolderUnderABareName) {
    Platform::DesktopPlugin::Options o;
    o.BackupFolder = Path("backups");
    auto& plugin = Install(std::move(o));
    std::string where = Native::SaveBackup("tavrel-2026-01-01.json", "{\"v\":1}");
    EXPECT_EQ(where, Path("backups/tavrel-2026-01-01.json"));
    EXPECT_EQ(ReadFile(where), "{\"v\":1}");
    // A name with a folder part, an absolute path, an empty name and ".." are each refused with an
    // empty result and one warning, which makes the four log lines counted below.
    for (const char* bad : {"../escape.json", "/tmp/abs.json", "", ".."}) {
        EXPECT_EQ(Native::SaveBackup(bad, "{}"), "") << bad;
    }
    // Joined to the backup folder, "../escape.json" would land one level up, which is this path.
    EXPECT_FALSE(fs::exists(Path("escape.json")));
    EXPECT_EQ(plugin.Backups(), (std::vector<std::string>{where}));
    EXPECT_EQ(logged_.size(), 4u);
}

TEST_F(StandInTest, BackupsDefaultToTheDataFolder) {
    Install();
    EXPECT_EQ(Native::SaveBackup("b.json", "{}"), Path("data/b.json"));
}

TEST_F(StandInTest, DeviceCallsAreRecorded) {
    auto& plugin = Install();
    Native::Vibrate(30, 120);
    Native::TestNotification("Test", "It works", std::nullopt, false);
    Native::PreviewSound("tav_bell", true);
    EXPECT_TRUE(plugin.Previewing());
    Native::StopPreview();
    EXPECT_FALSE(plugin.Previewing());
    Native::OpenExactAlarmSettings();
    Native::OpenFullScreenSettings();
    EXPECT_FALSE(Native::IgnoringBattery());
    // The desktop plugin grants this at once, so the answer changes from false to true with no
    // user involved. The request is also recorded as an opened screen below.
    Native::RequestIgnoreBattery();
    EXPECT_TRUE(Native::IgnoringBattery());
    EXPECT_TRUE(Native::CanScheduleExact());
    EXPECT_TRUE(Native::CanFullScreen());
    Native::Toast("hi");
    Native::CancelAll();

    EXPECT_EQ(plugin.Vibrations(), (std::vector<std::pair<std::int64_t, std::int32_t>>{{30, 120}}));
    ASSERT_EQ(plugin.TestNotes().size(), 1u);
    EXPECT_EQ(plugin.TestNotes()[0].Body, "It works");
    // The missing sound was nullopt and arrives as an empty string.
    EXPECT_EQ(plugin.TestNotes()[0].Sound, "");
    EXPECT_EQ(plugin.Previews(), (std::vector<std::pair<std::string, bool>>{{"tav_bell", true}}));
    EXPECT_EQ(plugin.Opened(), (std::vector<std::string>{"openExactAlarmSettings", "openFullScreenSettings",
                                                         "requestIgnoreBattery"}));
    EXPECT_EQ(plugin.Toasts(), (std::vector<std::string>{"hi"}));
    // A method missing from the plugin would fail quietly and leave a warning, so an empty log
    // shows that every call above reached one.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StandInTest, TheZoneIsTheMachines) {
    Install();
    const char* old = std::getenv("TZ");
    // The text is copied before setenv, which may invalidate the pointer from getenv. The optional
    // also remembers that TZ was not set at all, which differs from being empty.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    // The leading colon is a form that TZ allows. It must not appear in the zone id.
    setenv("TZ", ":Asia/Tehran", 1);
    EXPECT_EQ(Native::TimeZoneId(), "Asia/Tehran");
    // Tehran has kept +03:30 all year since 2022; Tokyo +09:00.
    EXPECT_EQ(Native::OffsetMinutes(std::nullopt, 1767225600000), 210);
    EXPECT_EQ(Native::OffsetMinutes("Asia/Tokyo", 1767225600000), 540);
    // Neither name is a known zone. Both give the default 0, and only the two log lines tell that
    // apart from a real offset of 0.
    EXPECT_EQ(Native::OffsetMinutes("../../etc/passwd", 1767225600000), 0);
    EXPECT_EQ(Native::OffsetMinutes("Nowhere/City", 1767225600000), 0);
    EXPECT_EQ(logged_.size(), 2u);
    // The machine's zone is put back after asking for another.
    EXPECT_EQ(Platform::MachineZone::OffsetMinutes("", 1767225600000), 210);
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    // The C library keeps the zone it last read, so it has to be told to look at the restored
    // variable.
    tzset();
}

}  // namespace
