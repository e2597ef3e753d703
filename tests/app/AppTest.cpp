/*
 * Takes the app host through start, pause, resume, quit and restart, and checks when it saves,
 * replans notifications and syncs, and what it does with events from the plugin. Tests move time
 * on by running frames with Until or Frames, then compare the times noted by the disk and schedule
 * spies, or the host's own SaveAt and SyncAt, with the expected delay. Plugin events are queued
 * first and picked up by a pause and resume of the scene. Restart begins a new run on what the
 * last one stored, so whatever a test wants to find again must be saved before it.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "AppFixture.h"
#include "app/Sync.h"
#include "platform/Prefs.h"
#include "ui/Shell.h"
#include "ui/Timer.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/TaskV.h"
#include "loc/Text.h"
#include "platform/AtomicFile.h"
#include "rules/Engine.h"

using namespace Tavrel;
using Core::Json;
using Core::J;

namespace {

// A timer that falls due between two frames is served on the later one, so times are compared with
// a slack of one frame, about 0.0167 s.
constexpr double kFrame = 1.0 / 60;

// The distinct frames among the times, in order.
std::vector<double> Frames(const std::vector<double>& times, double after = -1) {
    // Times within half a frame (about 0.0083 s) of the last one kept count as the same frame:
    // 4.500, 4.500, 4.517 gives 4.500 and 4.517. The times must ascend, and one equal to the limit
    // is left out.
    std::vector<double> out;
    for (double t : times)
        if (t > after && (out.empty() || t - out.back() > kFrame / 2)) out.push_back(t);
    return out;
}

// A check task, the type a notification's "done" can complete. With photo set to "required" the
// same action leaves it open.
Core::DocPtr Task(std::string_view id, std::string_view photo = "off") {
    auto t = std::make_shared<Core::Doc>("task", id);
    t->Set("title", "Task " + std::string(id));
    t->Set("type", "check");
    t->Set("photo", std::string(photo));
    return t;
}

// Comparing entries as JSON text checks the order of the fields and the absence of extra ones, not
// just the values.
std::string DataOf(const Core::LogEntry& e) { return Json::Write(Json(e.Data)); }

class AppLife : public AppFixture {};

TEST_F(AppLife, FreshStartSchedulesAfterOneSecondAndSavesTheOpeningAfterOneAndAHalf) {
    Start();
    // The checks come in pairs just before and just after each due time: 0.95 and 1.05 for the
    // plan at 1 s, 1.45 and 1.55 for the save at 1.5 s.
    Until(0.95);
    EXPECT_EQ(spy_->Count("schedule"), 0u);
    EXPECT_FALSE(std::filesystem::exists(StoreDir() / "outbox.json"));
    Until(1.05);
    ASSERT_EQ(spy_->Count("schedule"), 1u);
    EXPECT_NEAR(spy_->Calls["schedule"][0], 1.0, kFrame + 1e-6);
    ASSERT_TRUE(Plugin().Plan());
    Until(1.45);
    EXPECT_FALSE(std::filesystem::exists(StoreDir() / "outbox.json"));
    Until(1.55);
    std::string text;
    ASSERT_TRUE(Platform::AtomicFile::Read((StoreDir() / "outbox.json").string(), text));
    Core::MapPtr file = Json::ParseObject(text);
    ASSERT_TRUE(file);
    Core::ListPtr logs = J::List(file, "logs");
    ASSERT_TRUE(logs);
    ASSERT_EQ(logs->size(), 1u);
    Core::MapPtr open = (*logs)[0].AsMap();
    EXPECT_EQ(J::Str(open, "type"), "app.open");
    EXPECT_EQ(Json::Write(Json(J::Map(open, "data"))), R"({"version":"1.2.0"})");
    // The opening's own replan (2 s) was already served by the first one.
    Until(3);
    EXPECT_EQ(spy_->Count("schedule"), 1u);
}

TEST_F(AppLife, ThreeChangesInASecondGiveOneSaveAndOneReplan) {
    Start();
    // By 3 s the save and the plan of the start are over, so what is counted below comes from the
    // three changes.
    Until(3);
    const double t0 = T();
    const std::size_t schedules = spy_->Count("schedule");
    App::Engine().Save(Task("t_a"));
    Until(t0 + 0.5);
    App::Engine().Save(Task("t_b"));
    Until(t0 + 1.0);
    App::SaveSettings([](Core::SettingsV& s) { s.SetName("Sara"); });
    // Long enough for a second save or replan to show up if one of the later changes had set its
    // own.
    Until(t0 + 6);
    std::vector<double> saves = Frames(disk_.Written, t0);
    ASSERT_EQ(saves.size(), 1u);
    // Both delays run from the first change: the save at 1.5 s and the replan at 2 s. Were they
    // restarted by each change, the last one at 1.0 s would put them at 2.5 s and 3 s.
    EXPECT_NEAR(saves[0], t0 + 1.5, kFrame + 1e-6);
    ASSERT_EQ(spy_->Count("schedule"), schedules + 1);
    EXPECT_NEAR(spy_->Calls["schedule"].back(), t0 + 2.0, kFrame + 1e-6);
}

TEST_F(AppLife, AFailingStoreIsRetriedEveryFiveSecondsAndNotPulledEarlier) {
    Start();
    Until(3);
    disk_.Fail = true;
    const double t0 = T();
    App::Engine().Save(Task("t_a"));
    Until(t0 + 2);
    // The try at 1.5 s has failed by now, so the next is due five seconds after it, at 6.5 s.
    EXPECT_NEAR(App::I()->SaveAt(), t0 + 1.5 + 5, kFrame + 1e-4);
    App::Engine().Save(Task("t_b"));  // a change while the retry waits
    // On its own this change, made at 2 s, would ask for a save at 3.5 s. The waiting retry must
    // keep its time, or a busy user would have the failing disk tried again and again.
    EXPECT_NEAR(App::I()->SaveAt(), t0 + 6.5, kFrame + 1e-4);
    Until(t0 + 12);
    std::vector<double> tries = Frames(disk_.Attempts, t0);
    ASSERT_EQ(tries.size(), 3u);
    // Tries fall at 1.5, 6.5 and 11.5 s. Each wait starts on the frame where the last try failed,
    // so the lag can add up and the slack is two frames.
    for (std::size_t i = 0; i < tries.size(); ++i) EXPECT_NEAR(tries[i], t0 + 1.5 + 5.0 * i, 2 * kFrame) << i;
    disk_.Fail = false;
    Until(t0 + 25);
    tries = Frames(disk_.Attempts, t0 + 12);
    // One try, at 16.5 s, succeeds and ends the series: another at 21.5 s would have been seen
    // before 25 s. SaveAt of -1 means that no save is due.
    ASSERT_EQ(tries.size(), 1u);
    EXPECT_NEAR(tries[0], t0 + 16.5, 2 * kFrame);
    EXPECT_EQ(App::I()->SaveAt(), -1);
    Restart();
    // This task was added while the disk was failing, so finding it shows that the retry saved the
    // state of its own moment and not that of the first try.
    EXPECT_TRUE(App::Db().Get("task", "t_b"));
}

TEST_F(AppLife, NotificationActionsAreLoggedAndADoneActionCompletesACheckTask) {
    Start();
    App::Db().Put(Task("t_walk"), Now());
    App::Db().Put(Task("t_snap", "required"), Now());
    Until(1);
    const std::string today = Core::Days::Key(App::Today());
    auto action = [](std::initializer_list<std::pair<const char*, const char*>> kv) {
        Core::MapPtr m = Json::NewMap();
        for (auto& [k, v] : kv) m->Set(k, Json(v));
        return m;
    };
    // Of these six only the first may complete a task. The others name a task that doesn't exist,
    // a day that is no date, a task that needs a photo, another type of action, and nothing at
    // all.
    Plugin().PushAction(action({{"type", "done"}, {"id", "n1"}, {"taskId", "t_walk"}, {"day", today.c_str()}}));
    Plugin().PushAction(action({{"type", "done"}, {"id", "n2"}, {"taskId", "t_gone"}, {"day", today.c_str()}}));
    Plugin().PushAction(action({{"type", "done"}, {"id", "n3"}, {"taskId", "t_walk"}, {"day", "2026-13-40"}}));
    Plugin().PushAction(action({{"type", "done"}, {"id", "n4"}, {"taskId", "t_snap"}, {"day", today.c_str()}}));
    Plugin().PushAction(action({{"type", "snooze"}, {"id", "n5"}, {"taskId", "t_walk"}}));
    Plugin().PushAction(Json::NewMap());
    // The host collects queued actions when it returns to the foreground, so no frame is needed
    // before the log is read.
    d_->Scene().Pause();
    d_->Scene().Resume();

    std::vector<std::string> got;
    for (auto& e : Logged("notif.action")) got.push_back(DataOf(e));
    // Every action is logged, in the order it came, whether or not it had an effect. The day is
    // left out of the entry, and fields missing from the action are written as empty strings.
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"({"type":"done","id":"n1","taskId":"t_walk"})",
                       R"({"type":"done","id":"n2","taskId":"t_gone"})",
                       R"({"type":"done","id":"n3","taskId":"t_walk"})",
                       R"({"type":"done","id":"n4","taskId":"t_snap"})",
                       R"({"type":"snooze","id":"n5","taskId":"t_walk"})",
                       R"({"type":"","id":"","taskId":""})",
                   }));
    Core::DocPtr done = App::Db().Get("completion", Core::Ids::Completion("t_walk", App::Today()));
    ASSERT_TRUE(done);
    EXPECT_EQ(J::Str(done->Data, "status"), "done");
    EXPECT_EQ(J::Str(done->Data, "source"), "notification");
    // The action with the impossible day names this same task, so a single entry also shows that
    // it was not taken as today.
    ASSERT_EQ(Logged("task.done").size(), 1u);
    EXPECT_EQ(J::Str(Logged("task.done")[0].Data, "source"), "notification");
    // A task that needs a photo waits for one.
    EXPECT_FALSE(App::Db().Get("completion", Core::Ids::Completion("t_snap", App::Today())));
    // The queue was emptied: a second return finds nothing.
    d_->Scene().Pause();
    d_->Scene().Resume();
    EXPECT_EQ(Logged("notif.action").size(), 6u);
    // "Done" again for a day already done: logged, and nothing else.
    Plugin().PushAction(action({{"type", "done"}, {"id", "n6"}, {"taskId", "t_walk"}, {"day", today.c_str()}}));
    d_->Scene().Pause();
    d_->Scene().Resume();
    EXPECT_EQ(Logged("notif.action").size(), 7u);
    EXPECT_EQ(Logged("task.done").size(), 1u);
}

TEST_F(AppLife, FiredNotificationsAreLoggedWithTheirPlannedTimeOrZero) {
    Start();
    Until(1);
    Core::MapPtr shown = Json::NewMap();
    shown->Set("id", Json("n7"));
    shown->Set("kind", Json("task"));
    shown->Set("outcome", Json("shown"));
    shown->Set("plannedAt", Json(std::int64_t{1773136800000}));
    shown->Set("title", Json("Walk"));
    // Without outcome, planned time or title: the entry still has all five fields, with empty
    // strings and 0 in their place.
    Core::MapPtr bare = Json::NewMap();
    bare->Set("id", Json("n8"));
    bare->Set("kind", Json("goal"));
    Plugin().PushFired(shown);
    Plugin().PushFired(bare);
    d_->Scene().Pause();
    d_->Scene().Resume();
    std::vector<std::string> got;
    for (auto& e : Logged("notif.fired")) got.push_back(DataOf(e));
    EXPECT_EQ(got, (std::vector<std::string>{
                       R"({"id":"n7","kind":"task","outcome":"shown","plannedAt":1773136800000,"title":"Walk"})",
                       R"({"id":"n8","kind":"goal","outcome":"","plannedAt":0,"title":""})",
                   }));
}

TEST_F(AppLife, ThePlanCarriesTheLanguagesNotificationTexts) {
    Start();
    App::SaveSettings([](Core::SettingsV& s) { s.SetLang("ja"); });
    Until(3);
    Core::MapPtr plan = Plugin().Plan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(J::Str(plan, "lang"), "ja");
    Core::MapPtr strings = J::Map(plan, "strings");
    ASSERT_TRUE(strings);
    // Guards against a loop that matches no key and so passes without comparing anything.
    int copied = 0;
    for (const auto& [key, text] : Core::Text::For("ja")) {
        if (!key.starts_with("ns.") && !key.starts_with("sound.")) continue;
        ++copied;
        // The fallback word makes an absent key fail even where the text itself is empty.
        EXPECT_EQ(J::Str(strings, key, "<missing>"), text) << key;
    }
    EXPECT_GT(copied, 10);
    // A literal, so that the test doesn't rest on the text table alone, which is also the source
    // of the loop's expected values.
    EXPECT_EQ(J::Str(strings, "ns.action.open"), "開く");
}

struct TimerCase {
    const char* name;
    std::int64_t timerEndIn;  // ms from now; 0: no task timer
    std::int64_t focusEndIn;  // ms from now; 0: no focus run
    const char* title;        // of the timer entry; none: no entry
};

class AppPlanTimer : public AppFixture, public ::testing::WithParamInterface<TimerCase> {
protected:
    // App::Timer is shared by all tests in the process, so a hook left in it would still answer in
    // the next one.
    void TearDown() override {
        App::Timer = App::Timers{};
        AppFixture::TearDown();
    }
};

TEST_P(AppPlanTimer, ThePlanAnnouncesTheTaskTimerElseTheFocusEnd) {
    const TimerCase& c = GetParam();
    Start();
    // The expected focus title is an English text, so the language is fixed first.
    App::SaveSettings([](Core::SettingsV& s) { s.SetLang("en"); });
    Until(1);
    const std::int64_t now = Now();
    // 0 stays 0, meaning no focus run. An offset of -1000 gives an end one second in the past,
    // which is a different case.
    std::int64_t focusEnd = c.focusEndIn ? now + c.focusEndIn : 0;
    if (c.timerEndIn) {
        Core::DocPtr read = Task("t_read");
        read->Set("title", "Read");
        read->Set("type", "timer");
        App::Db().Put(read, now);
        // Start takes whole minutes: 300000 ms / 60000 = 5.
        UI::Timer::Start(Core::TaskV(read), App::Today(), static_cast<std::int32_t>(c.timerEndIn / 60000));
    }
    App::Timer.FocusEndAt = [=] { return focusEnd; };
    // Makes the plan due now, so the next frame writes it with the timers set above.
    App::I()->PlanSoon(0);
    d_->Frames(1);
    std::vector<std::string> titles;
    for (const Json& e : *J::List(Plugin().Plan(), "entries"))
        if (J::Str(e.AsMap(), "kind") == "timer") titles.push_back(J::Str(e.AsMap(), "title"));
    if (!c.title) {
        EXPECT_TRUE(titles.empty());
    } else {
        // The whole list is compared, so there can be one timer entry only. With a task timer of 5
        // minutes and a focus end in 10, that entry is "Read".
        EXPECT_EQ(titles, std::vector<std::string>{c.title});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppPlanTimer,
                         ::testing::Values(TimerCase{"none", 0, 0, nullptr},
                                           TimerCase{"focusOnly", 0, 600000, "Focus done — your building is ready!"},
                                           TimerCase{"taskTimerWins", 300000, 600000, "Read"},
                                           TimerCase{"focusOver", 0, -1000, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLife, ARestartLoadsWhatTheLastRunSavedAndQuitSavesAtOnce) {
    Start();
    App::Engine().Save(Task("t_keep"));
    App::SaveSettings([](Core::SettingsV& s) { s.SetLang("en"); });
    // Past the 1.5 s save delay, so the first task and the language are stored by the timer and
    // only the late task depends on quitting.
    Until(3);
    App::Engine().Save(Task("t_late"));  // no time to save it on the timer: quitting does
    d_->Screen().RequestQuit();
    d_->Frames(1);
    Restart();
    EXPECT_TRUE(App::Db().Get("task", "t_keep"));
    EXPECT_TRUE(App::Db().Get("task", "t_late"));
    EXPECT_EQ(App::Settings().Lang(), "en");
    EXPECT_EQ(Core::Loc::Lang, "en");
    // One opening from each run: the first was loaded from the store and the second added to it.
    EXPECT_EQ(Logged("app.open").size(), 2u);
}

TEST_F(AppLife, ADeepLinkOnResumeGoesToTheServiceClient) {
    Start();
    Until(1);
    Plugin().PushDeepLink("tavrel://auth?error=cancelled");
    d_->Scene().Pause();
    d_->Scene().Resume();
    // A cancelled sign-in leaves its message on the service and the state signed out.
    EXPECT_EQ(App::SyncService().LastError, Core::Loc::T("acc.cancelled"));
    EXPECT_EQ(App::SyncService().Status, Sync::State::SignedOut);
}

TEST_F(AppLife, TheFirstScreenIsTheWizardUntilOnboardedThenHome) {
    Start();
    d_->Frames(2);
    ASSERT_TRUE(App::Screens() && App::Screens()->Top());
    EXPECT_EQ(App::Screens()->Top()->Name(), "OnboardingScreen");
    // The first screen is chosen at the start, so the flag must be saved and the app restarted
    // before it shows.
    App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });
    Until(T() + 2);  // saved
    Restart();
    d_->Frames(2);
    ASSERT_TRUE(App::Screens() && App::Screens()->Top());
    EXPECT_EQ(App::Screens()->CurrentTab(), "today");
    EXPECT_EQ(App::Screens()->Top()->Name(), "TodayScreen");
}

TEST_F(AppLife, ANotificationTapAndADeepLinkOnReturnOpenTheirScreens) {
    Start();
    // Puts the app past the wizard, so that the tap and the link arrive over the normal tabs.
    App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });
    Until(T() + 2);  // saved
    Restart();
    d_->Frames(2);
    Core::MapPtr tap = Json::NewMap();
    tap->Set("kind", Json("goal"));
    Plugin().PushTap(tap);
    d_->Scene().Pause();
    d_->Scene().Resume();
    // Half a second of frames for the host to bring the screen up.
    d_->Frames(30);
    EXPECT_EQ(App::Screens()->CurrentTab(), "more");
    EXPECT_EQ(App::Screens()->Top()->Name(), "GoalsScreen");
    Plugin().PushDeepLink("tavrel://auth?error=cancelled");
    d_->Scene().Pause();
    d_->Scene().Resume();
    d_->Frames(30);
    EXPECT_EQ(App::Screens()->Top()->Name(), "AccountScreen");
}

TEST_F(AppLife, TheMascotGreetsOnEveryReturnButNotFromTheFirstStart) {
    Start();
    d_->Frames(3);
    EXPECT_FALSE(App::Prefs().Has("tav.lastSeen")) << "greeted on the first start of a new user";
    Until(5);
    d_->Scene().Pause();
    d_->Scene().Resume();
    // No frame runs after the return, so the stamp must equal the current wall time to the
    // millisecond.
    EXPECT_EQ(App::Prefs().Get("tav.lastSeen"), std::to_string(Now()));
}

TEST_F(AppLife, ASecondHostRemovesItselfAndBootKeepsTheFirst) {
    Start();
    App* first = App::I();
    Platform::Object* other = d_->Scene().Create("Other");
    other->Add<App>(App::Options{});
    // The second host is gone as soon as Add returns, with no frame in between.
    EXPECT_TRUE(other->Destroyed());
    EXPECT_EQ(App::I(), first);
    EXPECT_EQ(App::Boot(d_->Scene(), App::Options{}), first);
    // Runs on after the removal, to see that clearing away the second host doesn't take the static
    // pointer from the first.
    d_->Frames(2);
    EXPECT_EQ(App::I(), first);
}

struct SyncCase {
    const char* name;
    Sync::State state;
    double syncAt;  // after a change at 15 s and the tick at 20 s
};

class AppSyncTimer : public AppFixture, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(AppSyncTimer, AnUnsyncedChangeSyncsInEightSecondsAndTheTickPullsItWhenApproved) {
    const SyncCase& c = GetParam();
    Start();
    Until(15);
    // Set directly, without a sign-in, and before the change, so that the change is made in the
    // state under test.
    App::SyncService().Status = c.state;
    const double t0 = T();
    App::Engine().Save(Task("t_a"));
    // The same in all three states: a change at 15 s puts the sync at 23 s.
    EXPECT_NEAR(App::I()->SyncAt(), t0 + 8, 1e-4);
    // Just past the tick at 20 s. When approved it pulls the sync forward to 22 s, two seconds
    // after the tick; otherwise the 23 s stand.
    Until(20.1);
    EXPECT_NEAR(App::I()->SyncAt(), c.syncAt, kFrame + 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppSyncTimer,
                         ::testing::Values(SyncCase{"approved", Sync::State::Approved, 22},
                                           SyncCase{"pending", Sync::State::Pending, 23},
                                           SyncCase{"signedOut", Sync::State::SignedOut, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLife, PauseSavesAndReplansAtOnce) {
    Start();
    Until(3);
    const std::size_t schedules = spy_->Count("schedule");
    App::Engine().Save(Task("t_a"));
    const double t0 = T();
    d_->Scene().Pause();
    EXPECT_EQ(spy_->Count("schedule"), schedules + 1);
    // Pause saves without running a frame, so the write bears the time t0 itself. Frames keeps
    // only later times than its limit, hence the half frame taken off.
    EXPECT_EQ(Frames(disk_.Written, t0 - kFrame / 2).size(), 1u);
    d_->Scene().Resume();
    // The timers were left as they were: the change's own save still comes.
    EXPECT_GE(App::I()->SaveAt(), 0);
}

}  // namespace
