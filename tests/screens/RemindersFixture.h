#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/J.h"
#include "core/Json.h"
#include "core/LogEntry.h"
#include "core/Sink.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Space.h"
#include "platform/Textual.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/HostLink.h"
#include "ui/Links.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"
#include "../ui/UiFixture.h"

namespace Tavrel::UI {

// The real app over a temporary data folder on manual time, with the desktop plugin standing in
// for the phone (its plan written to plan.json there), a shell on the host object and the screen
// library installed; the reminders screen's tests tap what it shows.
struct RemindersTest : ::testing::Test {
    // 2026-03-10, a Tuesday, 10:00 UTC.
    static constexpr std::int64_t Start = 1773136800000;

    Platform::Driver d{420, 900, 60};
    std::int64_t now = Start;
    std::string root;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    Shell* shell = nullptr;
    std::vector<Core::LogEntry> Logs;
    bool grantNotifications = true;  // the runtime permission, asked for on SDK 33 and above

    void SetUp() override {
        UiTest::Stage();
        Platform::JavaBridge::Reset();
        Native::Reset();
        HostLink::Reset();
        Links::Reset();
        char pattern[] = "/tmp/tavrel-reminders-XXXXXX";
        root = mkdtemp(pattern);
        Platform::DesktopPlugin::Options o;
        o.DataFolder = root + "/plugin";
        o.TempFolder = root + "/tmp";
        o.Now = [this] { return now; };
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        // A phone that allows everything; each test takes away what it looks at.
        if (grantNotifications) Platform::JavaBridge::Grant(std::string(Native::PostNotifications));
        plugin->IgnoringBattery = true;
        saved_ = Platform::Log::SetSink([](Platform::Log::Level, std::string_view) {});

        App::Options options;
        options.DataFolder = root + "/data";
        options.NowMs = [this] { return now; };
        options.Resources = UiTest::Staged();
        App::Boot(d.Scene(), std::move(options));
        auto log = App::Engine().OnLog;
        App::Engine().OnLog = [this, log](const Core::LogEntry& e) {
            Logs.push_back(e);
            if (log) log(e);
        };
        Screens::Install();
        shell = App::Screens();
        if (!shell) {
            // Until the host makes the shell itself, the shell made here follows the host's change
            // event, and leaves it after the test.
            Links::SubscribeChanged = [this](std::function<void()> handler) {
                changed_ = App::AddChanged(std::move(handler));
            };
            shell = Shell::Create(&App::I()->Owner());
        }
        App::SaveSettings([](Core::SettingsV& s) { s.SetLang("en"); });
        App::ApplyLook();
        d.Frames(2);  // the first frame has no frame time
    }

    void TearDown() override {
        if (changed_) App::RemoveChanged(changed_);
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
        HostLink::Reset();
        Links::Reset();
        Platform::Log::SetSink(saved_);
        Native::Reset();
        Platform::JavaBridge::Reset();
        std::filesystem::remove_all(root);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    void Look(std::string_view lang) {
        App::SaveSettings([&](Core::SettingsV& s) { s.SetLang(std::string(lang)); });
        App::ApplyLook();
        shell->Rebuild();
        d.Frames(2);
    }
    void Open(std::unique_ptr<View> screen) {
        shell->SwitchTab("more");
        shell->Push(std::move(screen), false);
        d.Frames(3);
    }
    // Lets the host's delayed replan run and hands back the plan the plugin wrote to plan.json.
    Core::MapPtr Replanned() {
        d.Seconds(App::PlanDelay + 0.5);
        std::ifstream in(root + "/plugin/plan.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Core::Json::ParseObject(text);
    }
    // The plan's entries of one kind.
    static std::vector<Core::MapPtr> Entries(const Core::MapPtr& plan, std::string_view kind) {
        std::vector<Core::MapPtr> out;
        if (!plan) return out;
        if (Core::ListPtr list = Core::J::List(plan, "entries"))
            for (const Core::Json& e : *list)
                if (e.IsMap() && Core::J::Str(e.AsMap(), "kind", "") == kind) out.push_back(e.AsMap());
        return out;
    }

    static Platform::Object* TextIn(Platform::Object* under, std::string_view text) {
        if (!under || !under->ActiveInHierarchy()) return nullptr;
        for (auto& c : under->Components())
            if (auto* t = dynamic_cast<Platform::Textual*>(c.get()); t && c->Live() && t->Text() == text) return under;
        for (int i = 0; i < under->ChildCount(); ++i)
            if (Platform::Object* found = TextIn(under->Child(i), text)) return found;
        return nullptr;
    }
    static Platform::Object* Up(Platform::Object* o, std::string_view name) {
        while (o && o->Name() != name) o = o->Parent();
        return o;
    }
    bool Shows(std::string_view text) const { return d.FindText(text) != nullptr; }
    int Count(std::string_view text) const { return CountIn(shell->Top()->Root, text); }
    static int CountIn(Platform::Object* under, std::string_view text) {
        if (!under || !under->ActiveInHierarchy()) return 0;
        int n = 0;
        for (auto& c : under->Components())
            if (auto* t = dynamic_cast<Platform::Textual*>(c.get()); t && c->Live() && t->Text() == text) ++n;
        for (int i = 0; i < under->ChildCount(); ++i) n += CountIn(under->Child(i), text);
        return n;
    }
    // Scrolls the top screen until the element stands clear of the header and the bottom edge,
    // then taps it.
    bool TapObject(Platform::Object* o) {
        for (int i = 0; o && i < 40; ++i) {
            Platform::Rect r = Platform::Space::TopLeft(*o);
            if (r.Y > 70 && r.Y + r.H < 890) {
                bool hit = d.Tap(*o);
                d.Frames(2);
                return hit;
            }
            Platform::Object* area = shell->Top()->Root->Find("Area/Scroll");
            if (area) d.Scroll(area->Path(), r.Y < 70 ? 1 : -1);
            d.Frames(2);
        }
        return false;
    }
    bool Tap(std::string_view text) { return TapObject(TextIn(shell->Top()->Root, text)); }
    // Taps a button on the open sheet; a button's text wins over a title that reads the same.
    bool TapOnSheet(std::string_view text) {
        d.Seconds(0.5);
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
    int Logged(std::string_view type) const {
        int n = 0;
        for (const auto& e : Logs) n += e.Type == type;
        return n;
    }
    bool SheetShows(std::string_view text) const { return TextIn(shell->Overlay, text) != nullptr; }
    bool ToastShows(std::string_view text) const { return TextIn(shell->FxLayer, text) != nullptr; }
    void Answer(std::optional<std::string> text) {
        plugin->ScriptPrompt(std::move(text));
        d.Seconds(0.6);
    }
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_SHOTS_DIR);
        return std::string(TAVREL_SHOTS_DIR) + "/" + name;
    }

private:
    int changed_ = 0;
    Platform::Log::Sink saved_;
};

}  // namespace Tavrel::UI
