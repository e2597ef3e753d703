/*
 * Builds screens by class name from a fixed table and fills in the hooks through which ScreenLink
 * and App::Timer reach them. Make looks a name up and calls the maker stored beside it, so each
 * call gives the caller a new screen to own. Install assigns the hooks; until it has run they hold
 * whatever they held before.
 */
#include "ui/screens/Screens.h"

#include <functional>
#include <optional>
#include <utility>

#include "app/App.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/TaskV.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Timer.h"
#include "ui/screens/AboutScreen.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/JournalScreen.h"
#include "ui/screens/LeaderboardScreen.h"
#include "ui/screens/LogScreen.h"
#include "ui/screens/MoreScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/PhotosScreen.h"
#include "ui/screens/ProfileScreen.h"
#include "ui/screens/RemindersScreen.h"
#include "ui/screens/RewardsScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/screens/StatsScreen.h"
#include "ui/screens/TaskActions.h"
#include "ui/screens/TasksScreen.h"
#include "ui/screens/TimerScreen.h"
#include "ui/screens/TodayScreen.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

namespace {

// Gives every default-constructible screen a maker of one signature, so that its address fits the
// function pointer in kScreens.
template <class S>
std::unique_ptr<View> New() {
    return std::make_unique<S>();
}

// The timer screen opens on the running task timer's task (none when it is gone), for the app
// day (the system clock's without a host).
std::unique_ptr<View> NewTimer() {
    if (!App::I()) return std::make_unique<TimerScreen>(std::nullopt, Core::Clock().Today());
    return std::make_unique<TimerScreen>(App::Db().Task(Timer::TaskId()), App::Today());
}

// Names are compared exactly, case included. TimerScreen has its own maker because its constructor
// takes a task and a day.
const std::pair<std::string_view, std::unique_ptr<View> (*)()> kScreens[] = {
    {"TodayScreen", New<TodayScreen>},     {"TasksScreen", New<TasksScreen>},
    {"FocusScreen", New<FocusScreen>},     {"VessaScreen", New<VessaScreen>},
    {"StatsScreen", New<StatsScreen>},     {"MoreScreen", New<MoreScreen>},
    {"OnboardingScreen", New<OnboardingScreen>}, {"AccountScreen", New<AccountScreen>},
    {"GoalsScreen", New<GoalsScreen>},     {"TimerScreen", NewTimer},
    {"RewardsScreen", New<RewardsScreen>}, {"AboutScreen", New<AboutScreen>},
    {"RemindersScreen", New<RemindersScreen>}, {"JournalScreen", New<JournalScreen>},
    {"LogScreen", New<LogScreen>}, {"SettingsScreen", New<SettingsScreen>},
    {"ProfileScreen", New<ProfileScreen>}, {"LeaderboardScreen", New<LeaderboardScreen>},
    {"PhotosScreen", New<PhotosScreen>},
};

}  // namespace

std::unique_ptr<View> Screens::Make(std::string_view name) {
    for (const auto& [n, make] : kScreens)
        if (n == name) return make();
    return nullptr;
}

void Screens::Install() {
    ScreenLink::MakeScreen = Make;
    ScreenLink::OpenTask = TaskActions::Open;
    // The result tells the timer whether a screen took the finish. It is false without a shell,
    // when the top screen is not a timer, or when that timer shows another task; Finish is then
    // not called.
    App::Timer.FinishOnScreen = [](const std::string& taskId) {
        Shell* shell = Shell::I;
        auto* screen = shell ? dynamic_cast<TimerScreen*>(shell->Top()) : nullptr;
        if (!screen || screen->TaskId() != taskId) return false;
        screen->Finish();
        return true;
    };
    // EndAt is read at each call, so the timer gets the current value and not the one from the
    // time of Install.
    App::Timer.FocusEndAt = [] { return FocusRunScreen::EndAt; };
}

}  // namespace Tavrel::UI
