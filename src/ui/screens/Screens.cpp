#include "ui/screens/Screens.h"

#include <functional>
#include <utility>

#include "ui/Links.h"
#include "ui/screens/AccountScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/GoalsScreen.h"
#include "ui/screens/MoreScreen.h"
#include "ui/screens/OnboardingScreen.h"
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

// The timer screen opens on the running task timer's task, for the app day.
std::unique_ptr<View> NewTimer() { return std::make_unique<TimerScreen>(std::string(), Links::AppToday()); }

const std::pair<std::string_view, std::unique_ptr<View> (*)()> kScreens[] = {
    {"TodayScreen", New<TodayScreen>},     {"TasksScreen", New<TasksScreen>},
    {"FocusScreen", New<FocusScreen>},     {"VessaScreen", New<VessaScreen>},
    {"StatsScreen", New<StatsScreen>},     {"MoreScreen", New<MoreScreen>},
    {"OnboardingScreen", New<OnboardingScreen>}, {"AccountScreen", New<AccountScreen>},
    {"GoalsScreen", New<GoalsScreen>},     {"TimerScreen", NewTimer},
};

}  // namespace

std::unique_ptr<View> Screens::Make(std::string_view name) {
    for (const auto& [n, make] : kScreens)
        if (n == name) return make();
    return nullptr;
}

void Screens::Install() { Links::MakeScreen = Make; }

}  // namespace Tavrel::UI
