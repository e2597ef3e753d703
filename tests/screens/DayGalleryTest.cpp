/*
 * Stores a day's tasks, applies a look, opens a screen and saves a screenshot of it, once for each
 * pairing of language and brightness. A test first adds its tasks, then calls Look to switch
 * language and theme, then opens the screen, and ends with Shoot, which names the picture after
 * the screen and the parameters. The only thing asserted is that the screenshot could be written;
 * how it looks is left to the eye.
 */
#include <memory>
#include <string>

#include "app/App.h"
#include "rules/Engine.h"
#include "ui/screens/TasksScreen.h"

#include "DayFixture.h"

namespace Tavrel::UI {
namespace {

// Pictures of the today screen, the day screen and the task list in Persian and English, light and
// dark, for looking at.
struct DayGallery : DayTest, ::testing::WithParamInterface<std::tuple<const char*, bool>> {
    std::string Lang() const { return std::get<0>(GetParam()); }
    bool Dark() const { return std::get<1>(GetParam()); }
    bool Fa() const { return Lang() == "fa"; }
    // Picks by the test's parameter, not by the app's setting, so task titles can be written in
    // the right language before Look has run.
    std::string T(const char* fa, const char* en) const { return Fa() ? fa : en; }

    // Saves language and theme together, then has the app take on the new look and gives it a few
    // frames. Tests call it before they open the screen to be pictured.
    void Look() {
        std::string lang = Lang();
        bool dark = Dark();
        App::SaveSettings([&](Core::SettingsV& s) {
            s.SetLang(lang);
            s.SetTheme(dark ? "dark" : "light");
        });
        App::Relook();
        d.Frames(3);
    }
    void Add(const std::string& id, const std::string& json) { Task(id, json); }
    void Busy() {
        Add("t_read", R"({"title": ")" + T("مطالعه", "Read") +
                          R"(", "icon": "book-open", "color": "#FF8A5B", "part": "morning", "start": "2024-03-01",
                          "reminders": [{"time": "07:30"}], "order": 0})");
        Add("t_water", R"({"title": ")" + T("آب", "Water") +
                           R"(", "type": "count", "target": 8, "unit": ")" + T("لیوان", "glasses") +
                           R"(", "icon": "droplet", "color": "#3A7BD5", "order": 1})");
        Add("t_run", R"({"title": ")" + T("دویدن", "Run") +
                         R"(", "type": "timer", "target": 20, "icon": "dumbbell", "color": "#4CC983", "part": "noon", "photo": "bonus", "order": 2})");
        Add("t_journal", R"({"title": ")" + T("دفترچه", "Journal") +
                             R"(", "part": "evening", "icon": "pencil", "color": "#B38CFF", "order": 3})");
        Add("t_taxes", R"({"title": ")" + T("مالیات", "Taxes") +
                           R"(", "schedule": {"kind": "todo", "date": "2024-03-08"}, "order": 4})");
        // Completes the reading task on Day0 - 3, Day0 - 2 and Day0 - 1 and leaves it open on Day0
        // itself. Its start date, 2024-03-01, lies before all three days.
        for (int back = 3; back >= 1; --back) App::Engine().Complete(Db().Task("t_read"), Day0 - back);
        // 3 of the 8 glasses, so the count is drawn partly done.
        App::Engine().AddProgress(Db().Task("t_water"), Day0, 3);
        App::Engine().Complete(Db().Task("t_journal"), Day0);
    }
    // The name joins screen, language and brightness, such as day-today-busy-fa-dark.png, so the
    // runs do not overwrite each other's pictures.
    void Shoot(const std::string& what) {
        d.Seconds(1);  // the pop-ins have settled
        std::string name = "day-" + what + "-" + Lang() + (Dark() ? "-dark" : "-light") + ".png";
        ASSERT_TRUE(d.Screenshot(Picture(name))) << name;
    }
};

TEST_P(DayGallery, TodayEmpty) {
    Look();
    Home();
    Shoot("today-empty");
}

TEST_P(DayGallery, TodayBusy) {
    Busy();
    Look();
    Home();
    Shoot("today-busy");
}

TEST_P(DayGallery, TodayAllDone) {
    Add("t_a", R"({"title": ")" + T("مطالعه", "Read") + R"(", "icon": "book-open", "color": "#FF8A5B"})");
    Add("t_b", R"({"title": ")" + T("پیاده‌روی", "Walk") + R"(", "icon": "dumbbell"})");
    App::Engine().Complete(Db().Task("t_a"), Day0);
    App::Engine().Complete(Db().Task("t_b"), Day0);
    Look();
    Home();
    Shoot("today-alldone");
}

TEST_P(DayGallery, TodayWithMission) {
    Add("t_a", R"({"title": ")" + T("مطالعه", "Read") + R"(", "icon": "book-open", "color": "#FF8A5B"})");
    // The mission is scheduled once, on the very date of Day0, so it belongs to the day being
    // pictured.
    Add("t_m", R"({"title": ")" + T("ارسال گزارش", "Send the report") +
                   R"(", "mission": true, "icon": "flag", "color": "#F6B92B", "difficulty": 3,
                   "schedule": {"kind": "once", "date": "2024-03-10"}})");
    Look();
    Home();
    Shoot("today-mission");
}

TEST_P(DayGallery, DayScreen) {
    Busy();
    // The check-in goes to the same past day that the screen below is opened for.
    App::Engine().Checkin(Day0 - 1, 4, 0, T("روز خوبی بود", "A good day"), "");
    Look();
    Push(std::make_unique<DayScreen>(Day0 - 1));
    Shoot("yesterday");
}

TEST_P(DayGallery, TaskList) {
    Busy();
    Add("t_old", R"({"title": ")" + T("گیتار", "Guitar") + R"(", "paused": true, "icon": "music", "color": "#C26DFF"})");
    Look();
    shell->SwitchTab("tasks");
    Shoot("tasks");
}

TEST_P(DayGallery, TaskListEmpty) {
    Look();
    shell->SwitchTab("tasks");
    Shoot("tasks-empty");
}

INSTANTIATE_TEST_SUITE_P(Looks, DayGallery,
                         ::testing::Combine(::testing::Values("fa", "en"), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives suffixes such as faDark and enLight. GoogleTest allows no
                             // dashes in parameter names, so the parts are simply joined.
                             return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Dark" : "Light");
                         });

}  // namespace
}  // namespace Tavrel::UI
