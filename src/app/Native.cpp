/*
 * Calls static methods on the plugin's Java class, so that a failing call gives a logged warning
 * and a neutral value instead of an exception. Quick calls go through Invoke and hand back their
 * result directly. Calls that wait for the user go through Later, which keeps a callback under a
 * new id and passes that id to the plugin; the callback then runs when Poll finds an answer for
 * the id. The waiting requests, the cached class and the id counter share one static state without
 * a lock, so use it from one thread.
 */
#include "app/Native.h"

#include <chrono>
#include <charconv>
#include <utility>

#include "core/J.h"
#include "loc/Loc.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"

namespace Tavrel {

using Core::J;
using Core::Json;
using Core::MapPtr;
using Platform::JavaBridge;
using Platform::JavaObject;
using Platform::JavaType;
using Platform::JavaValue;

namespace {

// Ticks of 100 ns from 1 January of year 1 to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621355968000000000;

struct State {
    std::vector<std::pair<std::string, Native::Result>> pending;
    JavaObject plugin;
    std::int32_t seq = 0;
    std::function<std::int64_t()> ticks;
};

// Built on first use, so it does not depend on the order in which static objects start up.
State& S() {
    static State s;
    return s;
}

void Warn(std::string_view method, std::string_view message) {
    Platform::Log::Warning("[Tavrel] native " + std::string(method) + ": " + std::string(message));
}

// The current activity for the length of one operation.
class Activity {
public:
    Activity() : object_(JavaBridge::CurrentActivity()) {}
    ~Activity() { JavaBridge::Release(object_); }
    // A copy would release the same object twice. The value handed out must not outlive this
    // holder either.
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
    JavaValue Value() const { return object_; }

private:
    JavaObject object_;
};

// The plugin is given an empty string where the caller has none, so absent and empty look the same
// to it.
std::string Or(const std::optional<std::string>& s) { return s.value_or(std::string()); }

// Searches by id because a callback may have changed the list since the id was read. An unknown id
// is ignored.
void Erase(std::string_view id) {
    auto& p = S().pending;
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it->first == id) {
            p.erase(it);
            return;
        }
}

// Stops exceptions here: one escaping into Poll would skip the remaining answers and leave the
// handled ids in the list, to be asked for again.
void Run(const Native::Result& callback, const MapPtr& result) {
    try {
        if (callback) callback(result);
    } catch (const std::exception& e) {
        Warn("callback", e.what());
    } catch (...) {
        Warn("callback", "unknown error");
    }
}

}  // namespace

bool Native::HasPending() { return !S().pending.empty(); }

// Empty only when the call failed; Later relies on this to tell whether a void call started. The
// class is looked up once and kept, and a lookup that throws leaves the handle at 0, so the next
// call tries again.
std::optional<JavaValue> Native::Invoke(std::string_view method, JavaType result, const Args& args) {
    try {
        if (S().plugin.Handle == 0) S().plugin = JavaBridge::FindClass(Class);
        return JavaBridge::CallStatic(S().plugin, method, result, args);
    } catch (const std::exception& e) {
        Warn(method, e.what());
    } catch (...) {
        Warn(method, "unknown error");
    }
    return std::nullopt;
}

void Native::Call(std::string_view method, const Args& args) { Invoke(method, JavaType::Void, args); }

// A failed call and an answer of another type both give false, 0 or no string, so callers cannot
// tell a failure from a real false or 0.
template <class T>
T Native::Call(std::string_view method, const Args& args) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        auto v = Invoke(method, JavaType::String, args);
        if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
        return std::nullopt;
    } else {
        constexpr JavaType type = std::is_same_v<T, bool>           ? JavaType::Bool
                                  : std::is_same_v<T, std::int32_t> ? JavaType::Int
                                                                    : JavaType::Long;
        auto v = Invoke(method, type, args);
        if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
        return T{};
    }
}

// The template's body is visible only in this file, so other files can link just the types
// instantiated here.
template bool Native::Call<bool>(std::string_view, const Args&);
template std::int32_t Native::Call<std::int32_t>(std::string_view, const Args&);
template std::int64_t Native::Call<std::int64_t>(std::string_view, const Args&);
template std::optional<std::string> Native::Call<std::optional<std::string>>(std::string_view, const Args&);

bool Native::Bool(std::string_view method) {
    Activity a;
    return Call<bool>(method, {a.Value()});
}

void Native::Act(std::string_view method) {
    Activity a;
    Call(method, {a.Value()});
}

std::optional<std::string> Native::Pop(std::string_view method) {
    Activity a;
    return Call<std::optional<std::string>>(method, {a.Value()});
}

// Text that is not a list gives an empty result, and elements that are not maps are dropped:
// [{"a":1}, 5] yields one map.
std::vector<MapPtr> Native::Items(std::string_view json) {
    std::vector<MapPtr> out;
    Json v = Json::TryParse(json);
    if (!v.IsList()) return out;
    for (const Json& e : *v.AsList())
        if (e.IsMap()) out.push_back(e.AsMap());
    return out;
}

std::int64_t Native::Schedule(const std::string& planJson) {
    Activity a;
    return Call<std::int64_t>("schedule", {a.Value(), planJson});
}

void Native::CancelAll() { Act("cancelAll"); }

// Never null: an empty or unreadable answer becomes an empty map. TakeTap has no such fallback, so
// its callers must check for null.
MapPtr Native::Summary() {
    MapPtr m = Json::ParseObject(Or(Pop("summary")));
    return m ? m : Json::NewMap();
}

std::vector<MapPtr> Native::PopActions() { return Items(Or(Pop("popActions"))); }

std::vector<MapPtr> Native::PopFired() { return Items(Or(Pop("popFired"))); }

std::optional<std::string> Native::TakeDeepLink() { return Pop("takeDeepLink"); }

MapPtr Native::TakeTap() { return Json::ParseObject(Or(Pop("takeTap"))); }

void Native::TestNotification(const std::optional<std::string>& title, const std::optional<std::string>& body,
                              const std::optional<std::string>& sound, bool loud) {
    Activity a;
    Call("testNotification", {a.Value(), Or(title), Or(body), Or(sound), loud});
}

bool Native::NotificationsEnabled() { return Bool("notificationsEnabled"); }
void Native::OpenNotificationSettings() { Act("openNotificationSettings"); }
bool Native::CanScheduleExact() { return Bool("canScheduleExact"); }
void Native::OpenExactAlarmSettings() { Act("openExactAlarmSettings"); }
bool Native::IgnoringBattery() { return Bool("ignoringBattery"); }
void Native::RequestIgnoreBattery() { Act("requestIgnoreBattery"); }
bool Native::CanFullScreen() { return Bool("canFullScreen"); }
void Native::OpenFullScreenSettings() { Act("openFullScreenSettings"); }

// Reports true at once when notifications are already on. The system dialog is used only above API
// 32 and without the permission; otherwise, or after a refusal, the settings open and the answer
// is false right away, without waiting for what the user changes there.
void Native::RequestNotifications(std::function<void(bool)> done) {
    auto finish = [done](bool ok) {
        if (done) done(ok);
    };
    if (NotificationsEnabled()) return finish(true);
    if (SdkInt() > 32 && !JavaBridge::HasPermission(PostNotifications)) {
        JavaBridge::RequestPermission(
            std::string(PostNotifications), [finish] { finish(true); },
            [finish] {
                OpenNotificationSettings();
                finish(false);
            });
        return;
    }
    OpenNotificationSettings();
    finish(false);
}

// A failed read gives 0, which callers treat as an old system.
std::int32_t Native::SdkInt() {
    try {
        return JavaBridge::GetStaticInt("android.os.Build$VERSION", "SDK_INT");
    } catch (const std::exception&) {
        return 0;
    }
}

void Native::Later(std::string_view method, Args args, Result onAnswer) {
    std::string id = NewId();
    // Registered before the call, so the id is already known whenever the plugin answers.
    S().pending.emplace_back(id, onAnswer);
    bool started;
    {
        Activity a;
        // Each waiting method receives the activity, then the id, then its own arguments.
        args.insert(args.begin(), {a.Value(), id});
        started = Invoke(method, JavaType::Void, args).has_value();
    }
    if (started) return;
    // Nothing will ever answer this id: polling it would go on for the life of the process and
    // the caller would wait for ever.
    Erase(id);
    MapPtr failure = Json::NewMap();
    failure->Set("ok", Json(false));
    failure->Set("error", Json("failed"));
    // Runs before Later returns, so callers must be ready for the callback during their own call.
    Run(onAnswer, failure);
}

void Native::PickImage(bool camera, std::function<void(std::optional<std::string>, std::string)> done) {
    Later("pickImage", {camera}, [done](const MapPtr& r) {
        if (!done) return;
        done(J::Bool(r, "ok") ? std::optional<std::string>(J::Str(r, "value")) : std::nullopt, J::Str(r, "error"));
    });
}

void Native::PickSound(const std::optional<std::string>& current, const std::optional<std::string>& title,
                       std::function<void(std::optional<std::string>, std::string)> done) {
    Later("pickSound", {Or(current), Or(title)}, [done](const MapPtr& r) {
        if (!done) return;
        done(J::Bool(r, "ok") ? std::optional<std::string>(J::Str(r, "value")) : std::nullopt, J::Str(r, "title"));
    });
}

// A prompt that could not be opened also ends in cancelled, because the failure map carries ok as
// false.
void Native::Prompt(const std::optional<std::string>& title, const std::optional<std::string>& text,
                    const std::optional<std::string>& hint, bool multiline, std::int32_t maxLength, bool number,
                    bool password, std::function<void(std::string)> ok, std::function<void()> cancelled) {
    Later("prompt",
          {Or(title), Or(text), Or(hint), multiline, maxLength, number, password, Core::Loc::Rtl(),
           Core::Loc::T("ok"), Core::Loc::T("cancel")},
          [ok, cancelled](const MapPtr& r) {
              if (J::Bool(r, "ok")) {
                  if (ok) ok(J::Str(r, "value"));
              } else if (cancelled) {
                  cancelled();
              }
          });
}

std::string Native::TimeZoneId() { return Or(Call<std::optional<std::string>>("timeZoneId", {})); }

// A failed call reads as 0, the same as UTC.
std::int32_t Native::OffsetMinutes(const std::optional<std::string>& zone, std::int64_t utcMs) {
    return Call<std::int32_t>("offsetMinutes", {Or(zone), utcMs});
}

void Native::Vibrate(std::int64_t ms, std::int32_t amplitude) {
    Activity a;
    Call("vibrate", {a.Value(), ms, amplitude});
}

void Native::Toast(const std::string& text) {
    Activity a;
    Call("toast", {a.Value(), text});
}

void Native::PreviewSound(const std::optional<std::string>& sound, bool loud) {
    Activity a;
    Call("previewSound", {a.Value(), Or(sound), loud});
}

void Native::StopPreview() { Call("stopPreview", {}); }

std::string Native::SaveBackup(const std::string& fileName, const std::string& json) {
    Activity a;
    return Or(Call<std::optional<std::string>>("saveBackup", {a.Value(), fileName, json}));
}

void Native::Poll() {
    if (S().pending.empty()) return;
    std::vector<std::string> ids;
    // Works from a copy of the ids because a callback may start another request and grow the list.
    // That request waits for the next Poll.
    for (const auto& p : S().pending) ids.push_back(p.first);
    std::vector<std::string> answered;
    {
        Activity a;
        for (const std::string& id : ids) {
            std::optional<std::string> answer = Call<std::optional<std::string>>("takeResult", {a.Value(), id});
            // No text means the user is not done yet; the id stays in the list.
            if (!answer || answer->empty()) continue;
            answered.push_back(id);
            MapPtr result = Json::ParseObject(*answer);
            // An unreadable answer still counts as an answer: the callback gets an empty map and
            // the id is dropped.
            if (!result) result = Json::NewMap();
            // Copied out of the list, since growing the list from inside the callback would move
            // the function being run.
            Result callback;
            for (const auto& p : S().pending)
                if (p.first == id) callback = p.second;
            Run(callback, result);
        }
    }
    for (const std::string& id : answered) Erase(id);
}

// Joins the time in hex with a counter that separates ids made in the same tick: ticks of 255 on
// the first request give "rff_1".
std::string Native::NewId() {
    std::int64_t ticks;
    if (S().ticks) {
        ticks = S().ticks();
    } else {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
        ticks = ns / 100 + kEpochTicks;
    }
    // A 64-bit value needs at most 16 hex digits, and the string is built from a range, so no
    // terminator is needed.
    char hex[17];
    auto [end, ec] = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint64_t>(ticks), 16);
    (void)ec;
    return "r" + std::string(hex, end) + "_" + std::to_string(++S().seq);
}

void Native::SetTicks(std::function<std::int64_t()> ticks) { S().ticks = std::move(ticks); }

// Waiting callbacks are dropped without being run, the counter restarts and the tick source goes
// back to the system clock. The class must be released first, as the assignment overwrites its
// handle.
void Native::Reset() {
    if (S().plugin.Handle != 0) JavaBridge::Release(S().plugin);
    S() = State{};
}

}  // namespace Tavrel
