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
#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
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
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/HostLink.h"
#include "ui/Links.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"

namespace Tavrel::UI {

// The real app booted over a temporary data folder on manual time (frames of the driver, Unix
// time of the test), with the desktop plugin answering prompts from a script, a shell on the host
// object and the screen library installed. Records are seeded through the store and the engine.
struct ScreenTest : ::testing::Test {
    // 2026-03-10, a Tuesday, 10:00 UTC: the same app day in every zone the machine may have.
    static constexpr std::int64_t Start = 1773136800000;

    Platform::Driver d{420, 900, 60};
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
        HostLink::Reset();
        Links::Reset();
        char pattern[] = "/tmp/tavrel-screens-XXXXXX";
        root = mkdtemp(pattern);
        Platform::DesktopPlugin::Options o;
        o.DataFolder = root + "/plugin";
        o.TempFolder = root + "/tmp";
        o.Now = [this] { return now; };
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        saved_ = Platform::Log::SetSink([this](Platform::Log::Level, std::string_view m) { logged.emplace_back(m); });

        App::Options options;
        options.DataFolder = root + "/data";
        options.NowMs = [this] { return now; };
        options.Resources = Staged();
        App::Boot(d.Scene(), std::move(options));
        Screens::Install();
        shell = App::Screens();
        if (!shell) {
            // Until the host makes the shell itself, the fixture connects it the way the host will.
            Links::Today = [] { return App::Today(); };
            Links::Db = [] { return &App::Db(); };
            Links::SubscribeChanged = [this](std::function<void()> handler) {
                changed_ = App::AddChanged(std::move(handler));
            };
            shell = Shell::Create(&App::I()->Owner());
        }
        if (!HostLink::Toast) HostLink::Toast = [](std::string_view text, std::string_view icon, Platform::Color c) {
            Toast::Show(text, icon, c);
        };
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

    // Is some active label showing exactly this text?
    bool Shows(std::string_view text) const { return d.FindText(text) != nullptr; }
    bool Tap(std::string_view text) {
        bool hit = d.TapText(text);
        d.Frames(2);
        return hit;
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
    int changed_ = 0;
    Platform::Log::Sink saved_;
};

}  // namespace Tavrel::UI
