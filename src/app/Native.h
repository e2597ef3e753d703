#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.h"
#include "platform/JavaValue.h"

namespace Tavrel {

// The bridge to the app's own Android plugin: each operation is one static call by method name
// that never throws; a failure is logged as "[Tavrel] native " + method + ": " + message and
// yields false, 0 or no text. Pickers and the prompt answer later: their callbacks wait under a
// call id until Poll takes the answer. Main thread only.
class Native {
public:
    static constexpr std::string_view Class = "com.orrinell.tavrel.nativekit.TavrelNative";
    static constexpr std::string_view PostNotifications = "android.permission.POST_NOTIFICATIONS";
    using Args = std::vector<Platform::JavaValue>;
    using Result = std::function<void(const Core::MapPtr&)>;

    static bool Android() { return true; }
    static bool CanPrompt() { return true; }
    static bool HasPending();

    static void Call(std::string_view method, const Args& args);
    // T is bool, std::int32_t, std::int64_t or std::optional<std::string>.
    template <class T>
    static T Call(std::string_view method, const Args& args);
    static bool Bool(std::string_view method);
    static void Act(std::string_view method);
    static std::optional<std::string> Pop(std::string_view method);
    // The object elements of a JSON array text, in order; empty for anything else.
    static std::vector<Core::MapPtr> Items(std::string_view json);

    static std::int64_t Schedule(const std::string& planJson);
    static void CancelAll();
    static Core::MapPtr Summary();
    static std::vector<Core::MapPtr> PopActions();
    static std::vector<Core::MapPtr> PopFired();
    static std::optional<std::string> TakeDeepLink();
    static Core::MapPtr TakeTap();
    static void TestNotification(const std::optional<std::string>& title, const std::optional<std::string>& body,
                                 const std::optional<std::string>& sound, bool loud);
    static bool NotificationsEnabled();
    static void OpenNotificationSettings();
    static bool CanScheduleExact();
    static void OpenExactAlarmSettings();
    static bool IgnoringBattery();
    static void RequestIgnoreBattery();
    static bool CanFullScreen();
    static void OpenFullScreenSettings();
    static void RequestNotifications(std::function<void(bool)> done);
    static std::int32_t SdkInt();

    // done(path or none, error); error is "cancelled" when the user backed out.
    static void PickImage(bool camera, std::function<void(std::optional<std::string>, std::string)> done);
    // done(sound address or none, display name).
    static void PickSound(const std::optional<std::string>& current, const std::optional<std::string>& title,
                          std::function<void(std::optional<std::string>, std::string)> done);
    static void Prompt(const std::optional<std::string>& title, const std::optional<std::string>& text,
                       const std::optional<std::string>& hint, bool multiline, std::int32_t maxLength, bool number,
                       bool password, std::function<void(std::string)> ok, std::function<void()> cancelled);

    static std::string TimeZoneId();
    static std::int32_t OffsetMinutes(const std::optional<std::string>& zone, std::int64_t utcMs);
    static void Vibrate(std::int64_t ms, std::int32_t amplitude);
    static void Toast(const std::string& text);
    static void PreviewSound(const std::optional<std::string>& sound, bool loud);
    static void StopPreview();
    static std::string SaveBackup(const std::string& fileName, const std::string& json);

    // Takes the answers of pending calls; run by the host's frame step.
    static void Poll();

    // "r" + UTC ticks of 100 ns since 1 January of year 1 in lower-case hex + "_" + a counter.
    static std::string NewId();
    // The source of UTC ticks for ids (the system clock when unset), for tests.
    static void SetTicks(std::function<std::int64_t()> ticks);
    // Back to the state of a new process: no pending calls, counter 0, no class handle.
    static void Reset();

private:
    static std::optional<Platform::JavaValue> Invoke(std::string_view method, Platform::JavaType result,
                                                     const Args& args);
    static void Later(std::string_view method, Args args, Result onAnswer);
};

}  // namespace Tavrel
