/*
 * Chooses the mascot's lines and pictures and delivers what it says. Greet picks a line from the
 * time away and the hour and passes it to Say, which plays the voice and sends the words to a view
 * or a bubble. Views join and leave through Register and Unregister, and their order decides who
 * speaks. The last line and its time are shared state that limits overlap and repeats.
 */
#include "ui/Companion.h"

#include <algorithm>
#include <charconv>

#include "app/App.h"
#include "app/AppAudio.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Lines.h"
#include "core/SettingsV.h"
#include "loc/Loc.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "rules/Progress.h"
#include "rules/SeededRandom.h"
#include "ui/Art.h"
#include "ui/CompanionView.h"
#include "ui/MiniBubble.h"
#include "ui/Shell.h"

namespace Tavrel::UI {

std::vector<Platform::Handle<CompanionView>> Companion::Views;
std::shared_ptr<Core::Random> Companion::Rng = std::make_shared<Core::SeededRandom>();

void Companion::Say(std::string_view lineId, bool force) {
    if (lineId.empty() || !Shell::I || !Shell::I->FxLayer) return;
    const Core::Line* line = Core::Lines::Get(lineId);
    if (!line) return;
    double now = App::I() ? App::I()->Scene().Time().Now() : 0;
    if (!force && now - lastSaid_ < Gap && AppAudio::Speaking()) return;
    lastLine_ = line->Id;
    lastSaid_ = now;
    // The voice is the sound setting's business, not the mascot's: it plays with the mascot off.
    double seconds = AppAudio::Voice(lineId);
    if (!On()) return;
    std::string words = Core::Loc::T("line." + line->Id);
    // A 1 s clip gives 1.8, raised to 2.6; a 3 s clip gives 3.8.
    double duration = std::max(seconds + Linger, Least);
    for (const auto& view : Views)
        if (CompanionView* v = view.Get(); v && v->Live()) {
            v->Speak(*line, words, duration);
            return;
        }
    MiniBubble::Show(*line, words, duration);
}

void Companion::Greet(bool firstOfSession) {
    if (!App::I()) return;
    std::string stored = App::Prefs().Get(LastSeenKey, "0");
    std::int64_t last = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), last);
    // Text that is not wholly a number, or that overflows, counts as never seen.
    if (ec != std::errc() || end != stored.data() + stored.size()) last = 0;
    std::int64_t now = App::Clock().NowMs();
    // Stored before the onboarding check, so visits during onboarding also move the time on.
    App::Prefs().Set(LastSeenKey, std::to_string(now));
    if (!App::Db().Settings().Onboarded()) return;
    if (last <= 0) {
        Say(TimeOfDayLine());
        return;
    }
    std::int64_t away = now - last;
    // Five minutes away says nothing unless the session is new; three days away gives
    // "welcome_back". If the clock was set back, away is negative and only a new session greets.
    if (away > AwayMs || firstOfSession) Say(away > LongAwayMs ? "welcome_back" : TimeOfDayLine());
}

bool Companion::On() { return !App::I() || App::Db().Settings().Character(); }

std::string Companion::TimeOfDayLine() {
    int m = App::I() ? App::Clock().MinuteOfDay(App::Clock().NowMs()) : 0;
    double r = Rng->Double();
    if (m >= 300 && m < 660) return r < 0.34 ? "morning_1" : r < 0.67 ? "morning_2" : "morning_3";
    if (m >= 660 && m < 960) return r < 0.5 ? "afternoon_1" : "afternoon_2";
    if (m >= 960 && m < 1260) return r < 0.5 ? "evening_1" : "evening_2";
    if (m >= 120 && m < 300) return "goodnight";
    // What remains is 21:00 to 01:59, and also the case without an app, where m is 0.
    return r < 0.5 ? "night_1" : "night_2";
}

std::string Companion::TapLine() {
    bool open = false, allDone = false;
    int m = 0;
    if (App::I()) {
        Core::SettingsV settings = App::Db().Settings();
        Core::DayStatus s = Core::Progress::Evaluate(App::Db(), App::Clock().Today(), settings);
        open = !s.Open.empty();
        allDone = s.AllDone();
        m = App::Clock().MinuteOfDay(App::Clock().NowMs());
    }
    double r = Rng->Double();
    // One draw serves both tests. After 14:00 with tasks open, 45% of taps nag; with everything
    // done, half say so, and the rest get a tap line.
    if (r < 0.45 && open && m > 840) return "nag_" + std::to_string(Rng->Int(1, 5));
    if (r < 0.5 && allDone) return "all_done";
    std::string line = "tap_" + std::to_string(Rng->Int(1, 7));
    while (line == lastLine_ && Rng->Double() < 0.8) line = "tap_" + std::to_string(Rng->Int(1, 7));
    return line;
}

std::string Companion::Frame(std::string_view pose, std::string_view face) {
    std::string p(pose), f(face);
    // For "wave" and "sad" the order is wave_sad, wave_happy, wave_relaxed, wave_neutral,
    // idle_sad, then idle_happy, which is returned unchecked.
    for (const std::string& name : {p + "_" + f, p + "_happy", p + "_relaxed", p + "_neutral", "idle_" + f})
        if (Art::HasChar(name)) return name;
    return "idle_happy";
}

void Companion::Register(CompanionView* view) {
    if (!view) return;
    // Dead handles are pruned here, and a view already listed keeps its place.
    std::erase_if(Views, [](const auto& h) { return !h.Alive(); });
    for (const auto& h : Views)
        if (h.Get() == view) return;
    Views.push_back(Platform::Component::Ref(view));
}

void Companion::Unregister(CompanionView* view) {
    std::erase_if(Views, [view](const auto& h) { return !h.Alive() || h.Get() == view; });
}

void Companion::Reset() {
    Views.clear();
    lastSaid_ = -100;
    lastLine_.clear();
}

}  // namespace Tavrel::UI
