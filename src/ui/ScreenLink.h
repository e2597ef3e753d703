#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Tavrel::Core {
class TaskV;
}

namespace Tavrel::UI {

class View;

// What the shell reaches of the screens library, which links after the toolkit and fills these
// when it is installed; and the one platform act the desktop has no equivalent for. Whatever is
// left empty does nothing.
class ScreenLink {
public:
    // A new screen of the named class ("TodayScreen", "OnboardingScreen", "AccountScreen",
    // "GoalsScreen", "TimerScreen" for the running task timer's task and today, ...); none when
    // the screen library does not know it.
    static inline std::function<std::unique_ptr<View>(std::string_view name)> MakeScreen;
    // TaskActions.Open(task, day): the task's action sheet for that day.
    static inline std::function<void(const Core::TaskV& task, std::int32_t day)> OpenTask;
    // The current activity's moveTaskToBack(true): the back key on the home screen.
    static inline std::function<void()> MoveTaskToBack;

    // Forgets every connection (tests).
    static void Reset() {
        MakeScreen = nullptr;
        OpenTask = nullptr;
        MoveTaskToBack = nullptr;
    }
};

}  // namespace Tavrel::UI
