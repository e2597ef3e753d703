#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/BonusV.h"
#include "core/Doc.h"
#include "core/Json.h"
#include "core/GoalV.h"
#include "core/Milestone.h"
#include "core/TaskV.h"
#include "core/LogEntry.h"
#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Space.h"
#include "platform/Textual.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"

namespace Tavrel::UI {

// The desktop plugin answering the app's plugin calls, with its folders below root and the test's
// clock.
inline std::shared_ptr<Platform::DesktopPlugin> InstallPlugin(const std::string& root,
                                                              std::function<std::int64_t()> now) {
    Platform::DesktopPlugin::Options o;
    o.DataFolder = root + "/plugin";
    o.TempFolder = root + "/tmp";
    o.Now = std::move(now);
    std::filesystem::create_directories(o.DataFolder);
    return Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
}

// A task stored as the editor would, from its data as JSON.
inline Core::TaskV StoreTask(std::string_view id, std::string_view json) {
    auto doc = std::make_shared<Core::Doc>("task", id, Core::Json::ParseObject(json));
    App::Engine().Save(doc);
    return Core::TaskV(doc);
}
// A stored record's data as JSON, "deleted " before it when it is deleted, "none" when absent.
inline std::string StoredData(std::string_view kind, std::string_view id) {
    Core::DocPtr doc = App::Db().Get(kind, id);
    if (!doc) return "none";
    return (doc->Deleted ? "deleted " : "") + Core::Json::Write(Core::Json(doc->Data));
}
// Scrolls the top screen until the element is on a 900-high screen (taps miss what lies off
// screen); an element on a sheet stays where it is.
inline void RevealOnTop(Shell& shell, Platform::Driver& d, Platform::Object& o) {
    for (int i = 0; i < 60; ++i) {
        Platform::Vec2 c = d.CenterOf(o);
        if (c.Y > 70 && c.Y < 830) return;
        Platform::Object* area = shell.Top() && shell.Top()->Root ? shell.Top()->Root->Find("Area") : nullptr;
        if (!area || o.IsUnder(shell.Overlay)) return;
        d.Scroll(area->Path(), c.Y > 830 ? -1.0f : 1.0f);
        d.Frames(2);
    }
}
// Pushes the screen on the shell's current tab without the slide and lays it out.
template <class S>
S* PushScreen(Shell& shell, Platform::Driver& d, std::unique_ptr<S> screen) {
    S* raw = screen.get();
    shell.Push(std::move(screen), false);
    d.Frames(2);
    return raw;
}

// The real app booted over a temporary data folder on manual time (frames of the driver, Unix
// time of the test), with the desktop plugin answering prompts from a script, a shell on the host
// object and the screen library installed. Records are seeded through the store and the engine.
struct ScreenTest : ::testing::Test {
    // 2026-03-10, a Tuesday, 10:00 UTC: the same app day in every zone the machine may have.
    static constexpr std::int64_t Start = 1773136800000;

    // A screen taller than a phone's shows a long screen whole; the tour takes a phone's pixels.
    explicit ScreenTest(int height = 900, int width = 420) : d(width, height, 60) {}

    Platform::Driver d;
    // The screens are installed before the host starts, so that it opens on the screen the app
    // itself would (the wizard on a fresh folder); otherwise the test chooses the first screen.
    bool AsLaunched = false;
    std::int64_t now = Start;
    std::string root;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    Shell* shell = nullptr;
    std::vector<std::string> logged;

    static std::shared_ptr<Platform::Resources> Staged() {
        static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        return res;
    }

    void SetUp() override {
        if (Art::Source() != Staged().get()) {
            Art::Use(Staged());
            UIX::Forget();
        }
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*Staged());
        Feedback::Clear();
        Core::Sink::Clear();
        Platform::JavaBridge::Reset();
        Native::Reset();
        ScreenLink::Reset();
        char pattern[] = "/tmp/tavrel-screens-XXXXXX";
        root = mkdtemp(pattern);
        plugin = InstallPlugin(root, [this] { return now; });
        saved_ = Platform::Log::SetSink([this](Platform::Log::Level, std::string_view m) { logged.emplace_back(m); });
        Boot();
    }

    // The app started over the data folder, its log recorded, the screens installed.
    void Boot() {
        App::Options options;
        options.DataFolder = root + "/data";
        options.NowMs = [this] { return now; };
        options.Resources = Staged();
        if (AsLaunched) Screens::Install();
        App::Boot(d.Scene(), std::move(options));
        auto log = App::Engine().OnLog;
        App::Engine().OnLog = [this, log](const Core::LogEntry& e) {
            Logs.push_back(e);
            if (log) log(e);
        };
        Screens::Install();
        shell = App::Screens();
        d.Frames(2);  // the first frame has no frame time
    }

    // The app ended and started again over the same data folder, as after the process was ended.
    void Reboot() {
        App::I()->Owner().Destroy();
        d.Frames(1);
        Boot();
    }

    void TearDown() override {
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
        ScreenLink::Reset();
        Platform::Log::SetSink(saved_);
        Native::Reset();
        Platform::JavaBridge::Reset();
        std::filesystem::remove_all(root);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    // The look as the settings give it: "fa" or "en", light or dark; the screens on the stack are
    // built again.
    void Look(std::string_view lang, bool dark = false) {
        App::SaveSettings([&](Core::SettingsV& s) {
            s.SetLang(std::string(lang));
            s.SetTheme(dark ? "dark" : "light");
        });
        App::ApplyLook();
        shell->Rebuild();
        d.Frames(2);
    }

    // Pushes the screen on the current tab without the slide and lays it out.
    template <class S>
    S* Push(std::unique_ptr<S> screen) {
        return PushScreen(*shell, d, std::move(screen));
    }
    // Opens the screen over the "more" tab, as the hub does.
    void Open(std::unique_ptr<View> screen) {
        shell->SwitchTab("more");
        shell->Push(std::move(screen), false);
        d.Frames(3);
    }

    std::int32_t Today() const { return App::Today(); }
    static std::string Key(std::int32_t day) { return Core::Days::Key(day); }

    // A stored record of kind with the given data, through the engine as a screen would save it.
    Core::DocPtr Put(std::string_view kind, std::string_view prefix, std::initializer_list<Core::Json> kv) {
        Core::DocPtr doc = App::Engine().NewDoc(kind, prefix);
        Core::MapPtr data = Core::Engine::D(kv);
        for (const auto& [k, v] : *data) doc->Data->Set(k, v);
        App::Engine().Save(doc);
        return App::Db().Get(kind, doc->Id);
    }

    struct GoalSpec {
        std::string Title = "Run a marathon";
        std::string Metric = "milestones";
        double Target = 0;
        std::optional<int> DeadlineIn = 30;  // days from today; none: no deadline
        int StartIn = 0;
        std::vector<std::string> Milestones = {};
        std::string Status = "active";
        std::vector<std::string> TaskIds = {};
        std::string Why = {};
        std::string Reward = {};
    };
    Core::GoalV AddGoal(const GoalSpec& s) {
        Core::DocPtr doc = App::Engine().NewDoc("goal", "g");
        Core::GoalV g(doc);
        g.SetTitle(s.Title);
        g.SetMetric(s.Metric);
        g.SetTarget(s.Target);
        g.SetStart(Key(Today() + s.StartIn));
        g.SetDeadline(s.DeadlineIn ? Key(Today() + *s.DeadlineIn) : std::string());
        std::vector<Core::Milestone> milestones;
        for (const std::string& m : s.Milestones) milestones.push_back(Core::Milestone::Create(m));
        g.SetMilestones(milestones);
        g.SetStatus(s.Status);
        g.SetTaskIds(s.TaskIds);
        g.SetWhy(s.Why);
        g.SetRewardText(s.Reward);
        App::Engine().Save(doc);
        return Core::GoalV(App::Db().Get("goal", doc->Id));
    }
    Core::TaskV AddTask(std::string title, std::string type = "check", std::string goalId = {}) {
        Core::DocPtr doc = App::Engine().NewDoc("task", "t");
        Core::TaskV t(doc);
        t.SetTitle(title);
        t.SetType(type);
        t.SetGoalId(goalId);
        App::Engine().Save(doc);
        return *App::Db().Task(doc->Id);
    }
    Core::TaskV Task(std::string_view id, std::string_view json) { return StoreTask(id, json); }
    std::string Data(std::string_view kind, std::string_view id) const { return StoredData(kind, id); }
    Core::GoalV StoredGoal(const std::string& id) const { return Core::GoalV(App::Db().Get("goal", id)); }
    // A bonus record that gives coins and nothing else.
    void GiveCoins(std::int32_t coins) {
        auto doc = std::make_shared<Core::Doc>("bonus", "b_gift_" + std::to_string(coins));
        Core::BonusV b(doc);
        b.SetType("gift");
        b.SetDayKey(Key(Today()));
        b.SetCoins(coins);
        App::Db().Put(doc, now);
    }
    // The perfect day's bonus whose chest waits to be opened.
    void PerfectDay(std::int32_t day) {
        auto doc = std::make_shared<Core::Doc>("bonus", "b_perfect_" + Key(day));
        Core::BonusV b(doc);
        b.SetType("perfect");
        b.SetDayKey(Key(day));
        b.SetXp(50);
        b.SetCoins(25);
        App::Db().Put(doc, now);
    }

    // The first active element under `under` (itself included) showing exactly this text.
    static Platform::Object* TextIn(Platform::Object* under, std::string_view text) {
        if (!under || !under->ActiveInHierarchy()) return nullptr;
        for (auto& c : under->Components())
            if (auto* t = dynamic_cast<Platform::Textual*>(c.get()); t && c->Live() && t->Text() == text) return under;
        for (int i = 0; i < under->ChildCount(); ++i)
            if (Platform::Object* found = TextIn(under->Child(i), text)) return found;
        return nullptr;
    }
    // The nearest element above o (itself included) of that name.
    static Platform::Object* Up(Platform::Object* o, std::string_view name) {
        while (o && o->Name() != name) o = o->Parent();
        return o;
    }
    // Scrolls the top screen's content (notches > 0 towards the top).
    void ScrollBy(float notches) {
        Platform::Object* area = shell->Top()->Root->Find("Area/Scroll");
        if (area) d.Scroll(area->Path(), notches);
        d.Frames(2);
    }
    // Scrolls the top screen down a little at a time until the text stands clear of the header
    // and the bottom edge, then taps it.
    bool TapBelow(std::string_view text) {
        for (int i = 0; i < 30; ++i) {
            Platform::Object* o = d.FindText(text);
            if (!o) return false;
            Platform::Rect r = Platform::Space::TopLeft(*o);
            if (r.Y > 70 && r.Y + r.H < 890) return Tap(text);
            ScrollBy(-1);
        }
        return false;
    }
    // Taps the text shown on the open sheet, not what lies under it.
    // A button's text is preferred to a title that reads the same.
    bool TapOnSheet(std::string_view text) {
        d.Seconds(0.5);  // the sheet rises into place first
        Platform::Object* o = nullptr;
        std::vector<Platform::Object*> stack{shell->Overlay};
        while (!stack.empty() && !o) {
            Platform::Object* at = stack.back();
            stack.pop_back();
            if (!at->ActiveInHierarchy()) continue;
            if (at->Name() == "Button" && TextIn(at, text)) o = at;
            for (int i = at->ChildCount() - 1; i >= 0; --i) stack.push_back(at->Child(i));
        }
        if (!o) o = TextIn(shell->Overlay, text);
        bool hit = o && d.Tap(*o);
        d.Frames(2);
        return hit;
    }
    bool SheetShows(std::string_view text) const { return TextIn(shell->Overlay, text) != nullptr; }
    bool ToastShows(std::string_view text) const { return TextIn(shell->FxLayer, text) != nullptr; }
    template <class V = View>
    V* Top() const {
        return dynamic_cast<V*>(shell->Top());
    }
    // Every activity-log entry of the test, in order.
    std::vector<Core::LogEntry> Logs;
    int Logged(std::string_view type) const {
        int n = 0;
        for (const auto& e : Logs) n += e.Type == type;
        return n;
    }
    std::vector<std::string> LogTypes() const {
        std::vector<std::string> types;
        for (const auto& e : Logs) types.push_back(e.Type);
        return types;
    }

    // Is some active label showing exactly this text?
    bool Shows(std::string_view text) const { return d.FindText(text) != nullptr; }
    bool Tap(std::string_view text) {
        bool hit = d.TapText(text);
        d.Frames(2);
        return hit;
    }
    // Frames until the condition holds (a loopback service answers in real time between them);
    // false when it did not within a few seconds.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            d.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Answers the next text prompt and lets the host's poll deliver it.
    void Answer(std::optional<std::string> text) {
        plugin->ScriptPrompt(std::move(text));
        d.Seconds(0.6);
    }

    // Where the pictures go, for looking at.
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_SHOTS_DIR);
        return std::string(TAVREL_SHOTS_DIR) + "/" + name;
    }

private:
    Platform::Log::Sink saved_;
};

}  // namespace Tavrel::UI
