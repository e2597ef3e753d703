#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Json.h"
#include "platform/JavaClass.h"
#include "platform/PromptHost.h"

namespace Tavrel::Platform {

// The phone's side of the app's plugin, on the desktop: answers every method the app calls by
// name the way a phone would. The plan is kept and written to "plan.json"; notification actions,
// fired records, taps and deep links come from queues that tests and the driver fill; prompts go
// to the window, or are answered from a scripted queue when headless; pickers answer from a
// folder or a script, a picked image as a temporary copy; the zone is the machine's; the rest is
// recorded for tests to read.
class DesktopPlugin : public JavaClass, public std::enable_shared_from_this<DesktopPlugin> {
public:
    struct Options {
        std::string DataFolder;    // plan.json, and backups unless BackupFolder is set
        std::string BackupFolder;
        std::string ImageFolder;   // the image picker answers with the first picture here
        std::string SoundFolder;   // the sound picker answers with the first sound here
        std::string TempFolder;    // copies of picked images; the system's temp folder when empty
        std::function<std::int64_t()> Now;  // Unix ms; the system clock when empty
        PromptHost* Prompts = nullptr;      // none: headless
        std::int32_t SdkInt = 34;
    };
    struct TestNote {
        std::string Title, Body, Sound;
        bool Loud = false;
    };
    struct Picked {
        std::string Value, Title;
    };

    // Registers a new plugin under className, and the SDK level class beside it.
    static std::shared_ptr<DesktopPlugin> Install(const std::string& className, Options options);
    explicit DesktopPlugin(Options options);

    const Method* Find(std::string_view method) const override;
    JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args) override;

    // Queues the app takes from.
    void PushAction(Core::MapPtr action) { actions_.push_back(std::move(action)); }
    void PushFired(Core::MapPtr fired) { fired_.push_back(std::move(fired)); }
    void PushTap(Core::MapPtr tap) { taps_.push_back(std::move(tap)); }
    void PushDeepLink(std::string link) { links_.push_back(std::move(link)); }
    // Scripted answers, taken in order: a prompt's text (none: cancelled), a picked image's path
    // (none: cancelled), a picked sound (none: cancelled).
    void ScriptPrompt(std::optional<std::string> text) { prompts_.push_back(std::move(text)); }
    void ScriptImage(std::optional<std::string> path) { images_.push_back(std::move(path)); }
    void ScriptSound(std::optional<Picked> sound) { sounds_.push_back(std::move(sound)); }

    // The phone's switches. Notifications also need the runtime permission on SDK 33 and above.
    bool NotificationsOn = true;
    bool ExactAlarms = true;
    bool IgnoringBattery = false;
    bool FullScreen = true;

    // What the app did, for tests to read.
    const Core::MapPtr& Plan() const { return plan_; }
    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::pair<std::int64_t, std::int32_t>>& Vibrations() const { return vibrations_; }
    const std::vector<TestNote>& TestNotes() const { return testNotes_; }
    const std::vector<std::string>& Toasts() const { return toasts_; }
    const std::vector<std::pair<std::string, bool>>& Previews() const { return previews_; }
    bool Previewing() const { return previewing_; }
    const std::vector<std::string>& Backups() const { return backups_; }
    // Calls started and not yet answered, by id: the method name.
    std::map<std::string, std::string> Waiting() const;
    // The last prompt asked.
    const PromptRequest& LastPrompt() const { return lastPrompt_; }

private:
    struct Request {
        std::string Method;
        std::string Current;  // pickSound's current sound
    };
    std::int64_t Now() const;
    std::string DataFile(std::string_view name) const;
    std::int64_t Schedule(const std::string& planJson);
    std::string Summary() const;
    std::string TakeResult(const std::string& id);
    std::optional<std::string> Resolve(const Request& request);
    std::string PickImage();
    std::string PickSound();
    std::string SaveBackup(const std::string& name, const std::string& json);
    void StartPrompt(const std::string& id, PromptRequest request);
    static std::string Drain(std::deque<Core::MapPtr>& queue);

    Options options_;
    Core::MapPtr plan_;
    std::deque<Core::MapPtr> actions_, fired_, taps_;
    std::deque<std::string> links_;
    std::deque<std::optional<std::string>> prompts_, images_;
    std::deque<std::optional<Picked>> sounds_;
    std::map<std::string, Request> requests_;
    std::map<std::string, std::string> results_;
    std::vector<std::string> opened_, toasts_, backups_;
    std::vector<std::pair<std::int64_t, std::int32_t>> vibrations_;
    std::vector<TestNote> testNotes_;
    std::vector<std::pair<std::string, bool>> previews_;
    bool previewing_ = false;
    PromptRequest lastPrompt_;
    int picks_ = 0;
};

}  // namespace Tavrel::Platform
