#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Doc.h"
#include "core/Reaction.h"
#include "core/SettingsV.h"
#include "platform/Component.h"
#include "ui/Timer.h"

namespace Tavrel::Core {
class Clock;
class Db;
class Engine;
class FileSystem;
class Store;
}  // namespace Tavrel::Core

namespace Tavrel::Platform {
class AudioOutput;
class Prefs;
class Resources;
class Scene;
}  // namespace Tavrel::Platform

namespace Tavrel::UI {
class Shell;
}

namespace Tavrel {

class DeviceZone;
class PrefsDevice;
class Sync;

// The host of the whole app: one component on the persistent object "Tavrel" that creates and
// owns every service for the life of the process, applies the look, runs the app-wide timers
// (delayed save, replan and sync, the plugin poll and a 20-second tick) and handles resume,
// pause, quit and the change of the app day. Every other part reaches the services through the
// static getters here; they must not be used before Boot. Main thread only.
//
// Timers are in seconds of the scene's unscaled time; -1 means not scheduled. A request pulls a
// timer earlier, never later; the save timer is set by a change only when none is pending, so a
// retry after a failed save is never brought forward.
class App : public Platform::Component {
public:
    // What the process hands the host: everything that lies outside the system.
    struct Options {
        // The persistent data folder: the store lives in "tavrel" below it, the device
        // preferences and the token's key file beside that.
        std::filesystem::path DataFolder;
        std::function<std::int64_t()> NowMs;             // Unix ms; the system clock when empty
        std::shared_ptr<Platform::Resources> Resources;  // none: every resource is missing
        std::shared_ptr<Platform::AudioOutput> Audio;    // none: silent
        Core::FileSystem* Files = nullptr;               // the store's files; the disk when none
    };

    // The two parts of the running timers that live with the screens, which link after the host,
    // so the process wires them in. A test may stand in for either.
    struct Timers {
        // When the shell's top screen is the task timer screen of this task: finishes it there
        // (it logs, speaks and closes) and answers true; false otherwise.
        std::function<bool(const std::string& taskId)> FinishOnScreen = [](const std::string&) { return false; };
        // The end of the focus session being run, Unix ms; 0 when none runs.
        std::function<std::int64_t()> FocusEndAt = [] { return std::int64_t{0}; };
    };
    static Timers Timer;

    static constexpr float SaveDelay = 1.5f;
    static constexpr float RetryDelay = 5;
    static constexpr float PlanDelay = 2;
    static constexpr float SyncDelay = 8;
    static constexpr float PollEvery = 0.25f;
    static constexpr float TickEvery = 20;

    explicit App(Options options);
    ~App() override;

    // Creates the persistent object "Tavrel" with the host on it, whose creation runs the
    // start-up step; the running host when there already is one.
    static App* Boot(Platform::Scene& scene, Options options);

    // Getters: the running host and its services.
    static App* I() { return i_; }
    static Core::Db& Db();
    static Core::Engine& Engine();
    static Core::Clock& Clock();
    static Core::Store& Store();
    static Tavrel::Sync& SyncService();
    static Tavrel::DeviceZone& Zone();
    // The device preferences ("prefs.json" in the data folder).
    static Platform::Prefs& Prefs();
    // The settings record (created empty when missing).
    static Core::SettingsV Settings();
    static std::int64_t Now();
    static std::int32_t Today();
    static UI::Shell* Screens();
    // Text entry goes through the plugin's prompt dialog.
    static bool NativeTextBox();

    // Raised by the frame step at most once a frame when anything changed. A handler that throws
    // is logged and ends that raise.
    static int AddChanged(std::function<void()> handler);
    static void RemoveChanged(int id);

    static void ApplyLook();
    // ApplyLook, every screen rebuilt, a replan within 0.2 s.
    static void Relook();
    static void MarkChanged();
    // The screens' way to change settings: edit gets a view over a copy of the record, which is
    // then stored at now and logged as "settings.edit".
    static void SaveSettings(const std::function<void(Core::SettingsV&)>& edit);
    static void Sfx(std::string_view name, float volume);
    static void Haptic(std::int64_t ms, std::int32_t amplitude);
    // The system's night mode; false when it cannot be read.
    static bool SystemDark();

    void PlanSoon(float seconds);
    void SyncSoon(float seconds);
    void Resume(bool first);
    void Tick();
    void NewDay();
    void CheckTimer();
    void Save();
    void Replan();
    void Touch();
    void OnDocChanged(const Core::DocPtr& doc);

    // The timers, for tests: seconds of unscaled time, -1 when not scheduled.
    float SaveAt() const { return saveAt_; }
    float PlanAt() const { return planAt_; }
    float SyncAt() const { return syncAt_; }
    std::int32_t LastDay() const { return lastDay_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPause() override;
    void OnResume() override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    static inline App* i_ = nullptr;
    static std::vector<std::pair<int, std::function<void()>>>& ChangedHandlers();

    // Seconds of unscaled time now.
    float Time() const;
    static void Pull(float& timer, float at);
    void StartUp();
    // Hands the toolkit the host's services, and takes them back.
    void Connect();
    void Disconnect();
    void Frame();
    void RaiseChanged();

    Options options_;
    std::unique_ptr<Core::Db> db_;
    std::unique_ptr<Core::Store> store_;
    std::unique_ptr<Core::Clock> clock_;
    std::unique_ptr<Core::Engine> engine_;
    Tavrel::Sync* sync_ = nullptr;
    std::shared_ptr<Tavrel::DeviceZone> zone_;
    UI::Shell* shell_ = nullptr;
    std::unique_ptr<Platform::Prefs> prefs_;
    std::unique_ptr<PrefsDevice> device_;
    float saveAt_ = -1;
    float planAt_ = -1;
    float syncAt_ = -1;
    float nextTick_ = 0;
    float nextPoll_ = 0;
    bool changed_ = false;
    std::int32_t lastDay_;
    std::int32_t lastVersion_ = -1;
    bool started_ = false;  // the start-up step ran (a second host stops before it)
};

inline App::Timers App::Timer{};

}  // namespace Tavrel
