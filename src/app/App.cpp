/*
 * Runs the program from one persistent scene object, which the static functions reach through i_.
 * StartUp loads the data and builds clock, engine, sync and shell on top of it. Later changes to
 * documents mostly set timers and the flag changed_; Frame looks at these to save, plan
 * notifications, sync and tell subscribers. Resume takes in what happened while the app was away,
 * and OnPause and OnQuit save and plan without waiting for the timers. Boot has to come before Db,
 * Engine and the other accessors that dereference i_.
 */
#include "app/App.h"

#include <exception>

#include "app/AppAudio.h"
#include "app/AppInfo.h"
#include "app/DeviceZone.h"
#include "app/Native.h"
#include "app/PrefsDevice.h"
#include "app/Sync.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/FileSystem.h"
#include "core/J.h"
#include "core/Json.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "loc/Text.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"
#include "platform/NullAudio.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "rules/Engine.h"
#include "rules/Planner.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Feedback.h"
#include "ui/Fx.h"
#include "ui/Shell.h"
#include "ui/Theme.h"

namespace Tavrel {

using Core::Json;
using Core::J;
using Platform::Log;

namespace {

// A plain function, so that Replan can pass its address to the planner as the text lookup.
std::string Text(std::string_view key) { return Core::Loc::T(key); }

}  // namespace

App::App(Options options) : options_(std::move(options)), lastDay_(Core::Days::Invalid) {}

App::~App() { Disconnect(); }

// A second call returns the existing host and ignores its options. The result is i_, which StartUp
// sets from Awake, so this relies on Awake having run within Add.
App* App::Boot(Platform::Scene& scene, Options options) {
    if (i_) return i_;
    Platform::Object* o = scene.Create("Tavrel");
    scene.Persist(o);
    o->Add<App>(std::move(options));
    return i_;
}

Core::Db& App::Db() { return *i_->db_; }
Core::Engine& App::Engine() { return *i_->engine_; }
Core::Clock& App::Clock() { return *i_->clock_; }
Core::Store& App::Store() { return *i_->store_; }
Sync& App::SyncService() { return *i_->sync_; }
DeviceZone& App::Zone() { return *i_->zone_; }
Platform::Prefs& App::Prefs() { return *i_->prefs_; }
Core::SettingsV App::Settings() { return i_->db_->Settings(); }
std::int64_t App::Now() { return i_->clock_->NowMs(); }
std::int32_t App::Today() { return i_->clock_->Today(); }
// Answers null without a host, unlike the accessors above, so it can be used to ask whether a
// shell exists.
UI::Shell* App::Screens() { return i_ ? i_->shell_ : nullptr; }
bool App::NativeTextBox() { return Native::CanPrompt(); }

// Kept outside the object, so a handler can be added before Boot; Disconnect empties the list.
std::vector<std::pair<int, std::function<void()>>>& App::ChangedHandlers() {
    static std::vector<std::pair<int, std::function<void()>>> handlers;
    return handlers;
}

// Ids start at 1 and are not reused, even after Disconnect, so an old id can't remove a newer
// handler.
int App::AddChanged(std::function<void()> handler) {
    static int next = 0;
    ChangedHandlers().emplace_back(++next, std::move(handler));
    return next;
}

void App::RemoveChanged(int id) { std::erase_if(ChangedHandlers(), [id](const auto& h) { return h.first == id; }); }

float App::Time() const { return static_cast<float>(Scene().Time().Now()); }

// A negative timer is unset. A set one only moves earlier: with the timer at 10, a request for 12
// leaves 10 and a request for 9 makes it 9.
void App::Pull(float& timer, float at) {
    if (timer < 0 || at < timer) timer = at;
}

void App::PlanSoon(float seconds) { Pull(planAt_, Time() + seconds); }
void App::SyncSoon(float seconds) { Pull(syncAt_, Time() + seconds); }

void App::MarkChanged() {
    if (i_) i_->changed_ = true;
}

void App::Touch() {
    float now = Time();
    changed_ = true;
    // Later edits don't push the save back, so steady editing can't postpone it for ever. A retry
    // waiting after a failed save also keeps its time, which Pull would bring forward.
    if (saveAt_ < 0) saveAt_ = now + SaveDelay;
    Pull(planAt_, now + PlanDelay);
}

// A null document still counts as a change to save and plan for. The sync timer starts only for
// documents listed as unsynced, and a settings change takes effect at once.
void App::OnDocChanged(const Core::DocPtr& doc) {
    Touch();
    if (!doc) return;
    if (db_->Unsynced.contains(Core::Db::Key(doc->Kind, doc->Id))) SyncSoon(SyncDelay);
    if (doc->Kind == "settings") ApplyLook();
}

void App::Awake() { StartUp(); }

void App::StartUp() {
    // A second host removes itself before started_ is set, so its Start and Update do nothing and
    // the first one stays in charge.
    if (i_ && i_ != this) {
        Owner().Destroy();
        return;
    }
    i_ = this;
    started_ = true;
    // Frames are paced by the presenter (the display's refresh, else 60 a second), and the
    // screen's sleep time-out is the system's own.
    const std::filesystem::path& data = options_.DataFolder;
    prefs_ = std::make_unique<Platform::Prefs>(data.string());
    device_ = std::make_unique<PrefsDevice>(*prefs_);
    Core::Clock::NowSource now = options_.NowMs ? options_.NowMs : Core::Clock::NowSource(&Core::Clock::SystemNowMs);

    db_ = std::make_unique<Core::Db>();
    store_ = std::make_unique<Core::Store>(data / "tavrel", *db_, now,
                                           options_.Files ? *options_.Files : Core::FileSystem::Disk());
    // A failed load is logged and start-up goes on with whatever the database then holds.
    try {
        store_->LoadAll();
    } catch (const std::exception& e) {
        Log::Exception("App.LoadAll", e);
    }
    zone_ = std::make_shared<DeviceZone>();
    // Made after loading, because the hour at which a day starts comes from the stored settings.
    clock_ = std::make_unique<Core::Clock>(zone_, db_->Settings().DayStart(), now);
    engine_ = std::make_unique<Core::Engine>(*db_, *clock_);
    engine_->OnLog = [this](const Core::LogEntry& entry) {
        store_->AppendLog(entry);
        Touch();
    };
    // Subscribed after LoadAll, so that loading doesn't itself schedule saves and syncs.
    db_->Changed.Add([this](const Core::DocPtr& doc) { OnDocChanged(doc); });
    // Needs the clock, whose day start it sets, and comes before the shell so that the first
    // screen has the right language and theme.
    ApplyLook();

    if (options_.Resources) UI::Art::Use(options_.Resources);
    std::shared_ptr<Platform::AudioOutput> audio = options_.Audio;
    if (!audio) audio = std::make_shared<Platform::NullAudio>();
    AppAudio::Create(Owner(), audio, [](std::string_view path) { return UI::Art::Clip(path); });
    UI::Feedback::OnSfx = [](std::string_view name, float volume) { App::Sfx(name, volume); };
    UI::Feedback::OnHaptic = [](int ms, int amplitude) { App::Haptic(ms, amplitude); };

    sync_ = Owner().Add<Tavrel::Sync>(*device_, data / Tavrel::Sync::KeyFileName);
    sync_->Init(*db_, *store_, *engine_, *clock_);
    sync_->AddChanged([this] { changed_ = true; });
    Connect();

    shell_ = UI::Shell::Create(&Owner());
    lastDay_ = clock_->Today();
    if (shell_) {
        if (db_->Settings().Onboarded()) shell_->ShowHome();
        else shell_->ShowOnboarding();
    }
    // Logged last: OnLog appends the entry to the store and sets the save and plan timers.
    engine_->Log("app.open", Core::Engine::D({"version", std::string(AppInfo::Version)}));
}

void App::Start() {
    if (started_) Resume(true);
}

void App::Update() {
    if (started_) Frame();
}

// Due timers run first and subscribers are told last, so changes made by a save, sync or tick are
// reported in the same frame.
void App::Frame() {
    float t = Time();
    if (saveAt_ >= 0 && t >= saveAt_) {
        // Cleared before the call, since a failed Save sets it again for the retry.
        saveAt_ = -1;
        Save();
    }
    if (planAt_ >= 0 && t >= planAt_) {
        planAt_ = -1;
        Replan();
    }
    if (syncAt_ >= 0 && t >= syncAt_) {
        syncAt_ = -1;
        sync_->SyncNow();
    }
    if (t >= nextPoll_ && Native::HasPending()) {
        nextPoll_ = t + PollEvery;
        Native::Poll();
    }
    if (t >= nextTick_) {
        nextTick_ = t + TickEvery;
        Tick();
    }
    // The version also catches database changes that did not set the flag. Both are brought up to
    // date before the handlers run, so a change made by a handler is reported in the next frame.
    if (changed_ || db_->Version() != lastVersion_) {
        changed_ = false;
        lastVersion_ = db_->Version();
        RaiseChanged();
    }
}

void App::RaiseChanged() {
    // A copy, so that a handler may subscribe or leave while the event runs.
    auto handlers = ChangedHandlers();
    // One try surrounds the whole loop: a handler that throws ends this round for those after it.
    // A handler removed during the round still runs, as it is in the copy.
    try {
        for (auto& [id, handler] : handlers)
            if (handler) handler();
    } catch (const std::exception& e) {
        Log::Exception("App.Changed", e);
    }
}

void App::Save() {
    bool ok = false;
    try {
        ok = store_->Save();
    } catch (const std::exception& e) {
        Log::Exception("App.Save", e);
    }
    // A false result and an exception lead to the same retry, so unsaved data is tried again
    // without another edit.
    if (!ok) saveAt_ = Time() + RetryDelay;
}

void App::Replan() {
    try {
        std::int64_t end = UI::Timer::EndAt();
        std::string title = UI::Timer::Title();
        std::int64_t focusEnd = Timer.FocusEndAt();
        // A running timer takes precedence; a focus session's end is used only when no timer runs
        // and that end is still ahead.
        if (!UI::Timer::Running() && focusEnd > clock_->NowMs()) {
            end = focusEnd;
            title = Core::Loc::T("focus.endTitle");
        }
        Core::Plan plan = Core::Planner::Build(*db_, *clock_, &Text, end, title);
        // These texts travel inside the plan in the current language, so a change of language
        // needs a new plan, which Relook asks for.
        for (const auto& [key, text] : Core::Text::For(Core::Loc::Lang))
            if (key.starts_with("ns.") || key.starts_with("sound.")) plan.Strings[std::string(key)] = std::string(text);
        Native::Schedule(Json::Write(Json(plan.ToJson())));
    } catch (const std::exception& e) {
        Log::Exception("App.Replan", e);
    }
}

void App::Tick() {
    float now = Time();
    // Tests for a different day rather than a later one, so a clock or zone set back counts too.
    if (clock_->Today() != lastDay_) {
        lastDay_ = clock_->Today();
        NewDay();
    }
    // Picks up documents still waiting after an earlier sync; Pull keeps a sync that is due sooner
    // than two seconds.
    if (sync_->Status == Sync::State::Approved && sync_->Waiting() > 0 && !sync_->Busy) Pull(syncAt_, now + 2);
    CheckTimer();
    if (db_->Settings().Onboarded() && !sync_->Busy && engine_->MigrateQuits(Core::Loc::T("q.legacyTitle"))) changed_ = true;
}

// Callers set lastDay_ before calling; otherwise each tick would run this again. All reactions are
// collected first and shown together.
void App::NewDay() {
    if (db_->Settings().Freezes()) engine_->ApplyFreezes();
    Core::Engine::Reactions reactions = engine_->CheckDay(clock_->Today() - 1);
    for (auto& r : engine_->EvaluateGoals()) reactions.push_back(std::move(r));
    for (auto& r : engine_->EvaluateBadges()) reactions.push_back(std::move(r));
    UI::Fx::Show(reactions);
    changed_ = true;
    PlanSoon(0.5f);
}

// The open screen gets the first chance to finish the timer; only when it declines is the timer
// finished here and its reactions shown.
void App::CheckTimer() {
    if (!UI::Timer::Running() || UI::Timer::Left() > 0) return;
    if (Timer.FinishOnScreen(UI::Timer::TaskId())) return;
    UI::Fx::Show(UI::Timer::Finish());
}

void App::Resume(bool first) {
    // Comes first, because today's date depends on the zone, which may have changed while the app
    // was away.
    zone_->Refresh();
    if (clock_->Today() != lastDay_) {
        lastDay_ = clock_->Today();
        NewDay();
    }
    Core::Engine::Reactions reactions;
    auto add = [&reactions](Core::Engine::Reactions more) {
        for (auto& r : more) reactions.push_back(std::move(r));
    };
    if (db_->Settings().Onboarded()) {
        engine_->MigrateQuits(Core::Loc::T("q.legacyTitle"));
        engine_->ResolveStaleFocus();
        add(engine_->CheckQuitMilestones());
    }
    for (const Core::MapPtr& a : Native::PopActions()) {
        std::string type = J::Str(a, "type"), taskId = J::Str(a, "taskId");
        engine_->Log("notif.action", Core::Engine::D({"type", type, "id", J::Str(a, "id"), "taskId", taskId}));
        // Every action is logged, but only "done" goes on to complete a task.
        if (type != "done") continue;
        std::optional<Core::TaskV> task = db_->Task(taskId);
        std::int32_t day = Core::Days::Parse(J::Str(a, "day"));
        if (!task || !Core::Days::IsValid(day)) {
            Log::Info("[Tavrel] notification action for a task or day that is not here: " + taskId);
            continue;
        }
        // A task that requires a photo can't be completed from a notification, so the shell is
        // asked to request the photo instead.
        if (task->Photo() == "required") {
            if (shell_) shell_->AskPhotoLater(*task, day);
            continue;
        }
        // The day comes from the notification, not the clock, so an answer after midnight still
        // counts for the day it was about.
        add(engine_->Complete(task, day, "notification"));
    }
    for (const Core::MapPtr& f : Native::PopFired()) {
        engine_->Log("notif.fired", Core::Engine::D({"id", J::Str(f, "id"), "kind", J::Str(f, "kind"), "outcome",
                                                     J::Str(f, "outcome"), "plannedAt", J::Long(f, "plannedAt"),
                                                     "title", J::Str(f, "title")}));
    }
    if (!reactions.empty()) UI::Fx::Show(reactions);
    if (std::optional<std::string> link = Native::TakeDeepLink(); link && !link->empty()) {
        sync_->HandleDeepLink(*link);
        if (shell_) shell_->ShowAccount();
    }
    // Handled after the deep link, so when both are present the tapped notification's screen is
    // opened last.
    if (Core::MapPtr tap = Native::TakeTap(); tap && shell_)
        shell_->OpenFromNotification(J::Str(tap, "kind"), J::Str(tap, "taskId"), J::Str(tap, "day"));
    CheckTimer();
    if (!first) UI::Companion::Greet(false);
    PlanSoon(first ? 1.0f : 0.5f);
    if (sync_->SignedIn()) sync_->Refresh();
    changed_ = true;
}

// Works at once because Update, which serves the timers, may not run while the app is paused.
void App::OnPause() {
    Save();
    Replan();
    if (sync_->Status == Sync::State::Approved && sync_->Waiting() > 0) sync_->SyncNow();
}

void App::OnResume() { Resume(false); }

void App::OnQuit() {
    Save();
    Replan();
}

void App::OnDestroy() { Disconnect(); }

void App::Connect() {
    UI::Timer::Forget();  // read again from this run's preferences
}

// A host that goes (the end of a test, or of the process) leaves nothing the toolkit could reach.
void App::Disconnect() {
    // Runs from both OnDestroy and the destructor; the second call finds i_ already null and
    // returns. The test also keeps a duplicate host from disconnecting the working one.
    if (i_ != this) return;
    i_ = nullptr;
    ChangedHandlers().clear();
    UI::Timer::Forget();
    UI::Feedback::OnSfx = nullptr;
    UI::Feedback::OnHaptic = nullptr;
}

void App::ApplyLook() {
    if (!i_) return;
    Core::SettingsV s = i_->db_->Settings();
    Core::Loc::Lang = s.Lang();
    std::string theme = s.Theme();
    // Any theme other than "dark" or "auto" gives the light look; the system is asked only for
    // "auto".
    bool dark = theme == "dark" || (theme == "auto" && SystemDark());
    UI::Theme::Apply(dark);
    AppAudio::SfxOn = s.Sfx();
    AppAudio::VoiceOn = s.Voice();
    AppAudio::VoiceVolume = static_cast<float>(s.VoiceVolume());
    // A new start hour can change which day it is now; the next Tick compares the days and calls
    // NewDay if so.
    i_->clock_->DayStartHour = s.DayStart();
}

void App::Relook() {
    ApplyLook();
    if (!i_) return;
    if (i_->shell_) i_->shell_->Rebuild();
    i_->PlanSoon(0.2f);
}

void App::SaveSettings(const std::function<void(Core::SettingsV&)>& edit) {
    if (!i_) return;
    Core::DocPtr stored = i_->db_->Get("settings", "settings");
    // The edit works on a copy, so the stored document stays as it was until Put. Without a stored
    // one a new document is begun, and clearing Deleted brings back settings that were deleted.
    Core::DocPtr copy = stored ? stored->Copy() : std::make_shared<Core::Doc>("settings", "settings");
    copy->Deleted = false;
    Core::SettingsV view(copy);
    if (edit) edit(view);
    i_->db_->Put(copy, Now());
    i_->engine_->Log("settings.edit");
}

void App::Sfx(std::string_view name, float volume) { AppAudio::Sfx(name, volume); }

void App::Haptic(std::int64_t ms, std::int32_t amplitude) {
    if (i_ && i_->db_->Settings().Haptics()) Native::Vibrate(ms, amplitude);
}

bool App::SystemDark() {
    using Platform::JavaBridge;
    // Every handle is released on the way out, the failing one's predecessors included.
    struct Held {
        Platform::JavaObject Object;
        ~Held() {
            if (Object.Handle) JavaBridge::Release(Object);
        }
    };
    // Where the Java calls fail, the answer is light. The handles are released in reverse order of
    // creation.
    try {
        Held activity{JavaBridge::CurrentActivity()};
        Held resources{JavaBridge::CallObject(activity.Object, "getResources")};
        Held configuration{JavaBridge::CallObject(resources.Object, "getConfiguration")};
        // Android keeps the night setting in these two bits of uiMode: 0x21 & 0x30 is 0x20, dark,
        // while 0x11 gives 0x10, light.
        return (JavaBridge::GetInt(configuration.Object, "uiMode") & 0x30) == 0x20;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Tavrel
