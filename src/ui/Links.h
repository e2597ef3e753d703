#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Tavrel::Core {
class Db;
class TaskV;
}  // namespace Tavrel::Core

namespace Tavrel::UI {

class View;

// The toolkit's ways out to what is built on top of it: the app host (its day, its store, its
// change event, the mascot's greeting) and the screens (made by class name, and the task action
// sheet). Whatever is left empty falls back to the running App (and to Companion for the
// greeting), and without an App to plain defaults: the system clock's day, no store, no change
// event. Tests and the screen library fill what they need.
class Links {
public:
    // App.Today: the app day, which begins at the settings' day-start hour.
    static inline std::function<std::int32_t()> Today;
    // The calendar day of now, midnight to midnight.
    static inline std::function<std::int32_t()> CalendarToday;
    // The host's document store; none before the host runs.
    static inline std::function<Core::Db*()> Db;
    // Subscribes a handler to App.Changed (raised at most once per frame after a data change).
    static inline std::function<void(std::function<void()>)> SubscribeChanged;
    // Companion.Greet(firstOfSession).
    static inline std::function<void(bool)> Greet;
    // The current activity's moveTaskToBack(true): the back key on the home screen.
    static inline std::function<void()> MoveTaskToBack;

    // A new screen of the named class ("TodayScreen", "OnboardingScreen", "AccountScreen",
    // "GoalsScreen", "TimerScreen" for the running task timer's task and today, ...); none when
    // the screen library does not know it.
    static inline std::function<std::unique_ptr<View>(std::string_view name)> MakeScreen;
    // TaskActions.Open(task, day): the task's action sheet for that day.
    static inline std::function<void(const Core::TaskV& task, std::int32_t day)> OpenTask;

    // The defaults when nothing is connected.
    static std::int32_t AppToday();
    static std::int32_t CalendarDay();
    static Core::Db* Store();
    static void Subscribe(std::function<void()> handler);
    static void GreetUser(bool firstOfSession);
    // SettingsV.VessaEnabled of the store; its default (on) without one.
    static bool VessaEnabled();
    // Forgets every connection (tests).
    static void Reset();
};

}  // namespace Tavrel::UI
