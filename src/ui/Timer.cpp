/*
 * Keeps one countdown as plain numbers and works out the time left from the clock on demand, with
 * no ticking of its own. A positive EndAt means running, a zero EndAt with a positive PausedLeft
 * means paused, and both at zero mean idle. Readers go through S, which loads the stored state on
 * first use. Start, Pause, Resume, Add and Clear each call Save, which writes the whole state as
 * JSON and asks the app to plan again soon. Finish hands the elapsed minutes to the engine and
 * shows a toast.
 */
#include "ui/Timer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/App.h"
#include "core/J.h"
#include "core/Json.h"
#include "loc/Loc.h"
#include "platform/Prefs.h"
#include "rules/Engine.h"
#include "ui/Companion.h"
#include "ui/Theme.h"
#include "ui/Toast.h"

namespace Tavrel::UI {

using namespace Tavrel::Core;

namespace {
constexpr std::int64_t MinuteMs = 60000;

// Whole minutes of a span, halves to even: 2.5 minutes are 2, 3.5 are 4.
std::int32_t RoundMinutes(std::int64_t ms) {
    std::int64_t whole = ms / MinuteMs;
    std::int64_t rest = ms % MinuteMs;
    // A tie goes up only from an odd count, so exactly 30 seconds gives 0 and Finish then logs
    // nothing.
    if (rest * 2 > MinuteMs || (rest * 2 == MinuteMs && whole % 2 == 1)) {
        ++whole;
    }
    // Capped before narrowing, so a huge span gives the largest 32-bit value instead of a wrapped
    // one.
    return static_cast<std::int32_t>(std::min<std::int64_t>(whole, INT32_MAX));
}
}  // namespace

// Without an App the helpers give 0, null or empty text, or do nothing, so the methods also run
// without a host.
struct Timer::State {
    bool Loaded = false;
    std::string TaskId;
    std::string Title;
    std::int32_t Day = 0;
    std::int64_t EndAt = 0;
    std::int64_t PausedLeft = 0;
    std::int64_t StartedAt = 0;
    std::int32_t PlannedMinutes = 0;

    static std::int64_t Now() { return App::I() ? App::Now() : 0; }
    static Core::Engine* Engine() { return App::I() ? &App::Engine() : nullptr; }
    static std::string Pref(std::string_view key) { return App::I() ? App::Prefs().Get(key) : std::string(); }
    // The preference file is rewritten on every change, which is its flush.
    static void SetPref(std::string_view key, std::string_view value) {
        if (App::I()) App::Prefs().Set(key, value);
    }
    static void PlanSoon() {
        if (App* app = App::I()) app->PlanSoon(0.1f);
    }

    void Load() {
        // Set even when nothing is stored or there is no host, so the state read here stands until
        // Forget.
        Loaded = true;
        std::string text = Pref(Timer::Key);
        // Missing text counts as an empty object, and text that gives no object is replaced by an
        // empty map, so the reads below have a map to look in.
        MapPtr o = Json::ParseObject(text.empty() ? std::string_view("{}") : std::string_view(text));
        if (!o) {
            o = Json::NewMap();
        }
        TaskId = J::Str(o, "taskId");
        Title = J::Str(o, "title");
        Day = J::Int(o, "day");
        EndAt = J::Long(o, "endAt");
        PausedLeft = J::Long(o, "pausedLeft");
        StartedAt = J::Long(o, "startedAt");
        PlannedMinutes = J::Int(o, "minutes");
    }
};

Timer::State& Timer::Raw() {
    static State state;
    return state;
}

Timer::State& Timer::S() {
    State& s = Raw();
    if (!s.Loaded) {
        s.Load();
    }
    return s;
}

// Goes to Raw because S would first load the very state that is being dropped.
void Timer::Forget() { Raw() = State{}; }

const std::string& Timer::TaskId() { return S().TaskId; }
const std::string& Timer::Title() { return S().Title; }
std::int32_t Timer::Day() { return S().Day; }
std::int64_t Timer::EndAt() { return S().EndAt; }
std::int64_t Timer::PausedLeft() { return S().PausedLeft; }
std::int64_t Timer::StartedAt() { return S().StartedAt; }
std::int32_t Timer::PlannedMinutes() { return S().PlannedMinutes; }

bool Timer::Running() { return S().EndAt > 0; }
bool Timer::Paused() { return S().EndAt == 0 && S().PausedLeft > 0; }
bool Timer::Active() { return Running() || Paused(); }

// Time that passes while the app is closed counts, since the end is compared with the clock. Past
// the end this stays at 0 while Running still holds, because nothing here resets EndAt by itself.
std::int64_t Timer::Left() {
    State& s = S();
    return Running() ? std::max<std::int64_t>(0, s.EndAt - s.Now()) : s.PausedLeft;
}

void Timer::Start(const TaskV& task, std::int32_t day, std::int32_t minutes) {
    State& s = S();
    std::int64_t now = s.Now();
    s.TaskId = task.Id();
    s.Title = task.Title();
    s.Day = day;
    s.PlannedMinutes = minutes;
    s.StartedAt = now;
    // Widened before the multiplication, as a 32-bit product would overflow above 35791 minutes.
    s.EndAt = now + std::int64_t{minutes} * MinuteMs;
    s.PausedLeft = 0;
    Save();
    Companion::Say("timer_start");
}

void Timer::Pause() {
    if (!Running()) {
        return;
    }
    State& s = S();
    // The remainder must be taken before EndAt is zeroed.
    s.PausedLeft = std::max<std::int64_t>(0, s.EndAt - s.Now());
    s.EndAt = 0;
    Save();
}

void Timer::Resume() {
    if (!Paused()) {
        return;
    }
    State& s = S();
    // With 600000 ms left the new end lies ten minutes from now, so the pause itself costs no
    // time.
    s.EndAt = s.Now() + s.PausedLeft;
    s.PausedLeft = 0;
    Save();
}

void Timer::Add(std::int32_t minutes) {
    State& s = S();
    bool running = Running();
    bool paused = Paused();
    // The plan grows together with the time left, which keeps the elapsed time unchanged for
    // Finish: 25 planned with 10 left is 15 done, and after adding 5 it is 30 - 15.
    s.PlannedMinutes += minutes;
    if (running) {
        s.EndAt += std::int64_t{minutes} * MinuteMs;
    } else if (paused) {
        s.PausedLeft += std::int64_t{minutes} * MinuteMs;
    }
    Save();
}

Timer::Reactions Timer::Finish() {
    if (!Active()) {
        return {};
    }
    State& s = S();
    // Planned time minus time left, so pauses do not count and a timer past its end logs no more
    // than its plan. With 25 minutes planned and 10:20 left, 14:40 has elapsed and 15 is logged.
    std::int64_t elapsed = std::max<std::int64_t>(0, std::int64_t{s.PlannedMinutes} * MinuteMs - Left());
    std::int32_t minutes = RoundMinutes(elapsed);
    Core::Engine* engine = s.Engine();
    // The task and day are fetched before Clear, which empties the task id.
    std::optional<TaskV> task = engine ? engine->Db.Task(s.TaskId) : std::nullopt;
    std::int32_t day = s.Day;
    Clear();
    // The timer is already cleared here, so an unknown task or zero minutes ends it without a log.
    // A task that was found also proves that engine is not null for the call below.
    if (!task || minutes <= 0) {
        return {};
    }
    Reactions r = engine->AddProgress(task, day, minutes, "app");
    Toast::Show(Loc::T("timer.logged", "n", minutes), "timer", Theme::Sky);
    return r;
}

void Timer::Clear() {
    State& s = S();
    s.TaskId.clear();
    s.Title.clear();
    s.EndAt = 0;
    s.PausedLeft = 0;
    s.PlannedMinutes = 0;
    Save();
}

void Timer::Save() {
    State& s = S();
    // The names must match the ones Load reads, or a value is lost on the next run.
    MapPtr o = Json::NewMap(7);
    o->Set("taskId", Json(std::string_view(s.TaskId)));
    o->Set("title", Json(std::string_view(s.Title)));
    o->Set("day", Json(std::int64_t{s.Day}));
    o->Set("endAt", Json(s.EndAt));
    o->Set("pausedLeft", Json(s.PausedLeft));
    o->Set("startedAt", Json(s.StartedAt));
    o->Set("minutes", Json(std::int64_t{s.PlannedMinutes}));
    s.SetPref(Timer::Key, Json::Write(Json(o)));
    s.PlanSoon();
}

}  // namespace Tavrel::UI
