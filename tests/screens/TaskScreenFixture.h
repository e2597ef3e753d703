#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/Sink.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Timer.h"
#include "ui/UIX.h"
#include "ui/View.h"
#include "ui/screens/Screens.h"
#include "../ui/UiFixture.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {

// 2024-03-10 12:00 UTC, a Sunday.
constexpr std::int32_t Day0 = 19792;
constexpr std::int64_t Noon0 = 1710072000000;

// For the task screens: the real host over a fresh data folder on manual time (a 420 x 900 headless screen at 100 frames
// a second, the clock's now set by the test), with its shell, the screens and the desktop plugin,
// whose text prompts the test answers in advance. English and the light theme unless a test says
// otherwise.
struct TaskScreenTest : ::testing::Test {
    // Taller screens show more of a long screen at the same width (pictures only).
    explicit TaskScreenTest(int height = 900) : d(420, height, 100) {}

    Platform::Driver d;
    std::int64_t now = Noon0;
    std::string root;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    Shell* shell = nullptr;

    void SetUp() override { Boot(); }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(root);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
    }

    // A new run of the app over the same data folder.
    void Boot(bool keepFolder = false) {
        UiTest::Stage();
        Platform::JavaBridge::Reset();
        Native::Reset();
        if (!keepFolder) {
            char pattern[] = "/tmp/tavrel-screens-XXXXXX";
            root = mkdtemp(pattern);
        }
        plugin = InstallPlugin(root, [this] { return now; });

        Screens::Install();
        Timer::Forget();
        App::Boot(d.Scene(), {.DataFolder = root + "/data",
                              .NowMs = [this] { return now; },
                              .Resources = UiTest::Staged(),
                              .Audio = nullptr});
        shell = App::Screens();
        if (!shell) {
            Platform::Object* host = d.Scene().Find("Tavrel");
            shell = Shell::Create(host);
        }
        d.Frames(2);  // the first frame has no frame time
        // Screens open above the home screen, as they do in the app.
        if (shell->Depth() == 0 || shell->Top()->Name() == "OnboardingScreen") {
            App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });
            shell->SwitchTab("today");
        }
        Look("en", false);
    }

    // The language and theme, set as the settings screen sets them.
    void Look(std::string_view lang, bool dark) {
        App::SaveSettings([&](Core::SettingsV& s) {
            s.SetLang(lang);
            s.SetTheme(dark ? "dark" : "light");
        });
        d.Frames(2);
    }

    void Stop() {
        // As the app going to the background would: what changed is on disk.
        if (App* app = App::I()) app->Save();
        if (Platform::Object* host = d.Scene().Find("Tavrel")) host->Destroy();
        d.Frames(1);
        ScreenLink::Reset();
        Timer::Forget();
        Native::Reset();
        Platform::JavaBridge::Reset();
    }

    void Restart() {
        Stop();
        Boot(true);
    }

    Core::Db& Db() { return App::Db(); }
    Core::TaskV Task(std::string_view id, std::string_view json) { return StoreTask(id, json); }
    std::string Data(std::string_view kind, std::string_view id) { return StoredData(kind, id); }

    // Pushes the screen without the slide and lays it out.
    template <class S>
    S* Open(std::unique_ptr<S> screen) {
        return PushScreen(*shell, d, std::move(screen));
    }
    View* Top() const { return shell->Top(); }

    // Taps what shows the key's text in the current language; false when nothing shows it.
    bool Tap(std::string_view key) { return TapShown(Core::Loc::T(key)); }
    bool TapShown(std::string_view text) {
        Platform::Object* o = d.FindText(text);
        if (!o) return false;
        Reveal(*o);
        return TapObject(*o);
    }
    // Taps, then waits for a sheet to finish rising.
    bool TapObject(Platform::Object& o) {
        Reveal(o);
        bool hit = d.Tap(o);
        d.Seconds(0.4);
        return hit;
    }
    // The first active label under the element showing exactly the text.
    static Platform::Object* FindIn(Platform::Object* o, std::string_view text) {
        if (!o || !o->ActiveInHierarchy() || o->Destroyed()) return nullptr;
        if (auto* l = o->Get<Platform::Label>(); l && l->Value == text) return o;
        for (int i = 0; i < o->ChildCount(); ++i)
            if (Platform::Object* f = FindIn(o->Child(i), text)) return f;
        return nullptr;
    }
    // Taps the text in the newest open sheet (the overlay), not the screen below it.
    bool TapInSheet(std::string_view text) {
        Platform::Object* overlay = shell->Overlay;
        Platform::Object* found = nullptr;
        for (int i = overlay ? overlay->ChildCount() - 1 : -1; i >= 0 && !found; --i)
            found = FindIn(overlay->Child(i), text);
        return found && TapObject(*found);
    }
    bool SheetOpen() const { return shell->Overlay && shell->Overlay->ChildCount() > 0; }
    bool Shows(std::string_view text) const { return d.FindText(text) != nullptr; }
    bool ShowsKey(std::string_view key) const { return Shows(Core::Loc::T(key)); }
    // Answers the next text prompt with text, then taps what opens it.
    bool Type(std::string_view opener, std::string text) {
        plugin->ScriptPrompt(std::move(text));
        bool hit = TapShown(opener);
        d.Frames(30);  // the host polls the plugin for the answer
        return hit;
    }

    // Scrolls the top screen until the element is on screen (taps miss what lies off screen).
    void Reveal(Platform::Object& o) { RevealOnTop(*shell, d, o); }

    // Where gallery pictures go.
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_SHOTS_DIR);
        return std::string(TAVREL_SHOTS_DIR) + "/" + name;
    }
};

}  // namespace Tavrel::UI
