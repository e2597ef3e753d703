#include "ui/screens/Screens.h"

#include <functional>
#include <utility>

#include "app/App.h"
#include "core/Clock.h"
#include "ui/ScreenLink.h"
#include "ui/Timer.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/MoreScreen.h"
#include "ui/screens/OnboardingScreen.h"
#include "ui/screens/RemindersScreen.h"
#include "ui/screens/RewardsScreen.h"
#include "ui/screens/StatsScreen.h"
#include "ui/screens/TasksScreen.h"
#include "ui/screens/TimerScreen.h"
#include "ui/screens/TodayScreen.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

namespace {

template <class S>
std::unique_ptr<View> New() {
    return std::make_unique<S>();
}

// The timer screen opens on the running task timer's task, for the app day (the system clock's
// without a host).
std::unique_ptr<View> NewTimer() {
    return std::make_unique<TimerScreen>(Timer::TaskId(), App::I() ? App::Today() : Core::Clock().Today());
}

const std::pair<std::string_view, std::unique_ptr<View> (*)()> kScreens[] = {
    {"TodayScreen", New<TodayScreen>},     {"TasksScreen", New<TasksScreen>},
    {"FocusScreen", New<FocusScreen>},     {"VessaScreen", New<VessaScreen>},
    {"StatsScreen", New<StatsScreen>},     {"MoreScreen", New<MoreScreen>},
    {"OnboardingScreen", New<OnboardingScreen>}, {"AccountScreen", New<AccountScreen>},
    {"GoalsScreen", New<GoalsScreen>},     {"TimerScreen", NewTimer},
    {"RewardsScreen", New<RewardsScreen>}, {"RemindersScreen", New<RemindersScreen>},
};

}  // namespace

std::unique_ptr<View> Screens::Make(std::string_view name) {
    for (const auto& [n, make] : kScreens)
        if (n == name) return make();
    return nullptr;
}

void Screens::Install() {
    ScreenLink::MakeScreen = Make;
    App::Timer.FocusEndAt = [] { return FocusRunScreen::EndAt; };
}

}  // namespace Tavrel::UI
