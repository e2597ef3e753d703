/*
 * Opens each stop in three languages, light and dark, takes a picture of it and fails when an
 * error was logged on the way. Cases crosses the looks with kStops, and each pair becomes one run
 * of Shows. SetUp installs a log sink and the look, the stop's Open function adds data and brings
 * up the screen or sheet, and Shows waits a moment before the screenshot. Stops that need an
 * account call SignedIn first, which starts a service that TearDown stops again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "PhotoFixture.h"
#include "ScreenFixture.h"
#include "app/Sync.h"
#include "core/FocusV.h"
#include "core/Reaction.h"
#include "platform/Browser.h"
#include "platform/Log.h"
#include "service/LocalService.h"
#include "service/SocialRoutes.h"
#include "service/SyncRoutes.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/screens/AboutScreen.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/AlarmEditor.h"
#include "ui/screens/DayScreen.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/GoalEditor.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/JournalScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/LogScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/PhotosScreen.h"
#include "ui/screens/ProfileScreen.h"
#include "ui/screens/QuitEditor.h"
#include "ui/screens/RemindersScreen.h"
#include "ui/screens/RewardEditor.h"
#include "ui/screens/RewardsScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/screens/StatsScreen.h"
#include "ui/screens/TaskActions.h"
#include "ui/screens/TaskEditor.h"
#include "ui/screens/TimerScreen.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {
namespace {

// One stop of the tour: a screen or sheet opened over a little data.
struct Stop {
    const char* Name;
    // A plain function pointer, so the lambdas in kStops can't capture anything and reach the
    // fixture through t alone. Writing struct here also declares Tour, which is defined further
    // down.
    void (*Open)(struct Tour& t);
};

struct Shade {
    const char* Lang;
    bool Dark;
    // Persian with Dark set gives fa-dark. The result becomes part of the picture's file name and
    // of the test's name.
    std::string Name() const { return std::string(Lang) + (Dark ? "-dark" : "-light"); }
};

struct Case {
    Shade L;
    Stop S;
    // GoogleTest finds this function through the type of its argument and prints a case as
    // today-fa-dark instead of as raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.S.Name << "-" << c.L.Name(); }
};

struct Tour : ScreenTest, ::testing::WithParamInterface<Case> {
    std::vector<std::string> errors;
    // The sink that was in use before this test, kept so that TearDown can put it back.
    Platform::Log::Sink saved;

    // A phone's screen in pixels; lengths scale from the reference width.
    Tour() : ScreenTest(2340, 1080) {}

    void SetUp() override {
        ScreenTest::SetUp();
        // Installed after the base SetUp, so what that logs is not counted. The message is only a
        // view, so the vector stores a copy of its text.
        saved = Platform::Log::SetSink([this](Platform::Log::Level level, std::string_view m) {
            if (level == Platform::Log::Level::Error) errors.emplace_back(m);
        });
        Look(GetParam().L.Lang, GetParam().L.Dark);
    }
    void TearDown() override {
        // The sink captures this fixture and has to go before the fixture does, or a later log
        // line would write to a dead vector. Errors from the base TearDown go to the earlier sink.
        Platform::Log::SetSink(saved);
        ScreenTest::TearDown();
        // Set by SignedIn alone, so the other stops leave the site and the browser opener as they
        // were. The opener captures this fixture too, which is why it is taken away here.
        if (service) {
            service->Stop();
            Sync::UseSite("");
            Platform::Browser::SetOpener(nullptr);
        }
    }
    // The string_view makes this a comparison of text; two plain char pointers would be compared
    // by address.
    bool fa() const { return std::string_view(GetParam().L.Lang) == "fa"; }
    bool ja() const { return std::string_view(GetParam().L.Lang) == "ja"; }
    // A title in the look's language, as a user would type it.
    std::string W(const char* en, const char* persian, const char* japanese) const {
        return fa() ? persian : ja() ? japanese : en;
    }
    void Tab(std::string_view tab) {
        shell->SwitchTab(tab);
        // Gives the new tab a few frames, so that a sheet opened next comes up over a page that is
        // already there.
        d.Frames(3);
    }
    // Signed in to the stand-in service on this machine, whose weekly board has a few people.
    std::unique_ptr<Service::LocalService> service;
    // Both route objects are built from *service. Being declared after it, they are destroyed
    // before it.
    std::unique_ptr<Service::SocialRoutes> social;
    std::unique_ptr<Service::SyncRoutes> data;
    std::string browsed;  // the last page the app opened
    // Runs the whole sign-in without a browser. The app's page address lands in browsed, the
    // service answers it for ann with a link, and that link goes back to the app as a deep link,
    // followed by Resume. The wait ends once the sync is approved and no transfer is left, so a
    // screen opened next starts from a quiet state.
    void SignedIn() {
        service = std::make_unique<Service::LocalService>();
        social = std::make_unique<Service::SocialRoutes>(*service);
        data = std::make_unique<Service::SyncRoutes>(*service);
        if (!service->Start()) return;
        service->AddAccount({"ann@tavrel.test", "Ann", "approved",
                             Core::Json::ParseObject(R"({"username":"ann","avatar":"a4"})"), ""});
        // The row with an address belongs to the account that signs in, so the board has a row of
        // its own for it. The rows stand in falling order of their last number, from 940 to 20.
        social->SetBoard("week", {{"", "mina", "a3", "", 12, 940}, {"", "bea", "a6", "", 9, 520},
                                  {"ann@tavrel.test", "", "", "", 7, 310}, {"", "zed", "a1", "", 4, 80},
                                  {"", "omid", "a5", "", 2, 20}});
        Sync::UseSite(service->Site());
        // The comma expression stores the address and then yields true as the opener's answer. It
        // must be installed before StartSignIn, since browsed is read right after that call.
        Platform::Browser::SetOpener([this](const std::string& url) { return browsed = url, true; });
        App::SyncService().StartSignIn();
        plugin->PushDeepLink(service->SignIn(browsed, "ann@tavrel.test"));
        App::I()->Resume(false);
        Until([] { return App::SyncService().Status == Sync::State::Approved && App::SyncService().Transfers() == 0; });
    }
    // Lets the screen's requests come back and redraw it.
    void Answered() {
        // Belongs after Open. SignedIn ends with no transfer running, so an earlier call would
        // have nothing to wait for.
        Until([] { return App::SyncService().Transfers() == 0; });
        d.Frames(3);
    }
    // A few tasks, so the lists are not empty.
    void Seed() {
        // The three tasks differ in their second argument, timer, the default and count, so the
        // lists show more than one sort of task.
        AddTask(W("Morning run", "دویدن صبح", "朝のランニング"), "timer");
        AddTask(W("Read 20 pages", "خواندن ۲۰ صفحه", "20ページ読む"));
        AddTask(W("Drink water", "نوشیدن آب", "水を飲む"), "count");
    }
    // Photos of this month and the last, the newest with a task's caption.
    void Gallery() { SeedGallery(now, W("Morning run", "دویدن صبح", "朝のランニング")); }
};

// Screens and sheets that land later are added here, one line each.
const Stop kStops[] = {
    {"today", [](Tour& t) { t.Seed(), t.Tab("today"); }},
    {"tasks", [](Tour& t) { t.Seed(), t.Tab("tasks"); }},
    {"day", [](Tour& t) { t.Seed(), t.Open(std::make_unique<DayScreen>(t.Today() - 1)); }},
    {"task-sheet",
     [](Tour& t) {
         // Adds its own task instead of calling Seed, because the sheet needs the task that
         // AddTask returns.
         Core::TaskV tea = t.AddTask(t.W("Drink water", "نوشیدن آب", "水を飲む"));
         t.Tab("today"), TaskActions::Open(tea, t.Today());
     }},
    {"focus", [](Tour& t) { t.Tab("focus"); }},
    {"focus-setup", [](Tour& t) { t.Tab("focus"), FocusScreen::Setup(std::nullopt); }},
    {"focus-run",
     [](Tour& t) {
         // The run screen is given a session, so one is started in the engine first.
         Core::FocusV s = App::Engine().StartFocus(45, "lighthouse", "", t.W("Write", "نوشتن", "執筆"), "");
         t.Open(std::make_unique<FocusRunScreen>(s));
     }},
    {"vessa", [](Tour& t) { t.Tab("vessa"); }},
    {"vessa-urge", [](Tour& t) { t.Tab("vessa"), VessaScreen::Sos(); }},
    {"quit-editor",
     [](Tour& t) { t.Open(std::make_unique<QuitEditor>(std::nullopt, t.W("Sugar", "شکر", "砂糖"), "candy-off")); }},
    {"more", [](Tour& t) { t.Tab("more"); }},
    {"about", [](Tour& t) { t.Open(std::make_unique<AboutScreen>()); }},
    {"stats", [](Tour& t) { t.Open(std::make_unique<StatsScreen>()); }},
    {"journal", [](Tour& t) { t.Open(std::make_unique<JournalScreen>()); }},
    {"log", [](Tour& t) { t.Seed(), t.Open(std::make_unique<LogScreen>()); }},
    {"settings", [](Tour& t) { t.Open(std::make_unique<SettingsScreen>()); }},
    {"account", [](Tour& t) { t.Open(std::make_unique<AccountScreen>()); }},
    {"leaderboard", [](Tour& t) { t.SignedIn(), t.Open(std::make_unique<LeaderboardScreen>("week")), t.Answered(); }},
    {"leaderboard-signed-out", [](Tour& t) { t.Open(std::make_unique<LeaderboardScreen>("week")); }},
    {"profile", [](Tour& t) { t.SignedIn(), t.Open(std::make_unique<ProfileScreen>()), t.Answered(); }},
    {"partner-sheet", [](Tour& t) { t.SignedIn(), t.Open(std::make_unique<ProfileScreen>()), ProfileScreen::Partner(); }},
    {"onboarding", [](Tour& t) { t.Open(std::make_unique<OnboardingScreen>()); }},
    {"photos", [](Tour& t) { t.Gallery(), t.Open(std::make_unique<PhotosScreen>()); }},
    {"photo-sheet",
     [](Tour& t) { t.Gallery(), t.Open(std::make_unique<PhotosScreen>()), PhotosScreen::Open(NewestFirst(), 0); }},
    {"goals",
     [](Tour& t) {
         // Added before the screen opens, so that the list has a row. The fields not named here
         // keep their defaults.
         t.AddGoal({.Title = t.W("Read 12 books", "خواندن ۱۲ کتاب", "本を12冊読む"), .Metric = "count", .Target = 12});
         t.Open(std::make_unique<GoalsScreen>());
     }},
    {"goal-editor", [](Tour& t) { t.Open(std::make_unique<GoalEditor>(std::nullopt)); }},
    {"rewards",
     [](Tour& t) { t.GiveCoins(120), t.PerfectDay(t.Today() - 1), t.Open(std::make_unique<RewardsScreen>()); }},
    {"chest-sheet",
     [](Tour& t) {
         // PerfectDay and OpenChest must get the same day, here yesterday, so that the chest
         // opened is the one of the day just filled.
         t.PerfectDay(t.Today() - 1), t.Open(std::make_unique<RewardsScreen>()),
             RewardsScreen::OpenChest(t.Today() - 1);
     }},
    {"reward-editor", [](Tour& t) { t.Open(std::make_unique<RewardEditor>(std::nullopt)); }},
    {"reminders", [](Tour& t) { t.Open(std::make_unique<RemindersScreen>()); }},
    {"alarm-editor", [](Tour& t) { t.Open(std::make_unique<AlarmEditor>(std::nullopt)); }},
    {"timer",
     [](Tour& t) {
         // The timer screen works on a single task, which is made here and passed on together with
         // today.
         Core::TaskV run = t.AddTask(t.W("Morning run", "دویدن صبح", "朝のランニング"), "timer");
         t.Open(std::make_unique<TimerScreen>(run, t.Today()));
     }},
    {"task-editor", [](Tour& t) { t.Open(std::make_unique<TaskEditor>(std::nullopt)); }},
    {"sheet-confirm",
     [](Tour& t) {
         t.Tab("today");
         // The result callbacks of this sheet and of those below are empty, because the tour only
         // takes a picture and presses nothing.
         Modal::Confirm(
             Core::Loc::T("confirmDelete"), Core::Loc::T("confirmDeleteText", "name", t.W("Tea", "چای", "お茶")),
             Core::Loc::T("delete"), [] {}, true);
     }},
    {"sheet-choose",
     [](Tour& t) {
         t.Tab("today");
         Modal::Choose(t.W("Pick one", "یکی را برگزین", "ひとつ選ぶ"),
                       {t.W("Morning", "صبح", "朝"), t.W("Afternoon", "بعدازظهر", "午後"), t.W("Evening", "عصر", "夜")},
                       1, [](int) {});
     }},
    {"sheet-time", [](Tour& t) { t.Tab("today"), Modal::PickTime(Core::Loc::T("ae.time"), 7 * 60 + 30, [](int) {}); }},
    {"sheet-date",
     [](Tour& t) {
         t.Tab("today"), Modal::PickDate(
                             Core::Loc::T("te.onDate"), t.Today(), [](std::int32_t) {}, false, Modal::NoDay, true);
     }},
    {"sheet-sound",
     [](Tour& t) {
         t.Tab("today"), Modal::PickSound(Core::Loc::T("te.sound"), std::nullopt, true, [](std::string) {});
     }},
    {"sheet-icon",
     [](Tour& t) {
         t.Tab("today"), Modal::PickIcon(Core::Loc::T("te.icon"), "star", Theme::Accent, [](std::string) {});
     }},
    {"sheet-color",
     [](Tour& t) { t.Tab("today"), Modal::PickColor(Core::Loc::T("te.color"), "#7C5CFF", [](std::string) {}); }},
    {"sheet-number",
     [](Tour& t) {
         // The first callback turns a number into the text shown for it; the second one, for the
         // result, is empty.
         t.Tab("today"),
             Modal::PickNumber(
                 Core::Loc::T("task.logMinutes"), 20, 5, 120, 5,
                 [](int n) { return Core::Loc::T("minutesN", "n", n); }, [](int) {});
     }},
    {"celebration",
     [](Tour& t) {
         t.Tab("today");
         // Built by hand, so the level-up celebration shows without a level being earned.
         Core::Reaction r("levelUp");
         r.Level = 3;
         Fx::Celebrate(r);
     }},
};

// The stops form the innermost loop, so the cases of one look stand together. A case holds
// pointers to string literals and functions only, which outlive the vector.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* lang : {"fa", "en", "ja"})
        for (bool dark : {false, true})
            for (const Stop& s : kStops) cases.push_back({{lang, dark}, s});
    return cases;
}

TEST_P(Tour, Shows) {
    GetParam().S.Open(*this);
    d.Seconds(0.8);  // sheets rise and toasts settle
    // The today stop in dark Persian gets the name today-fa-dark.png.
    std::string path = Picture(std::string(GetParam().S.Name) + "-" + GetParam().L.Name() + ".png");
    EXPECT_TRUE(d.Screenshot(path)) << path;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Every, Tour, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& i) {
    // GoogleTest accepts only letters, digits and underscores here, so leaderboard-signed-out in
    // light English becomes leaderboard_signed_out_en_light. The names have to stay unique after
    // this change.
    std::string n = std::string(i.param.S.Name) + "_" + i.param.L.Name();
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
});

}  // namespace
}  // namespace Tavrel::UI
