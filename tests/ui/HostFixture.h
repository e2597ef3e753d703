#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShownToasts.h"
#include "UiFixture.h"
#include "app/App.h"
#include "app/AppAudio.h"
#include "app/Native.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/Json.h"
#include "platform/AudioClip.h"
#include "platform/Canvas.h"
#include "platform/DesktopPlugin.h"
#include "platform/Image.h"
#include "platform/JavaBridge.h"
#include "platform/Label.h"
#include "platform/NullAudio.h"
#include "platform/Prefs.h"
#include "rules/ScriptedRandom.h"
#include "rules/SeededRandom.h"
#include "ui/Companion.h"
#include "ui/FloatUp.h"
#include "ui/Fx.h"
#include "ui/Pop.h"
#include "ui/Shell.h"
#include "ui/Spin.h"
#include "ui/MiniBubble.h"

namespace Tavrel::UI {

// 2024-06-01 (a Saturday) at a local minute of the day, in UTC.
inline std::int64_t AtMinute(int minute) { return (std::int64_t{19875} * 1440 + minute) * 60000; }

// The toolkit's screen beside the real host: the app booted over a temporary data folder on
// manual time in UTC with the desktop plugin, its settings seeded, the app's sounds over a silent
// output with voice clips of chosen lengths, and the shell the host made. What the shell's
// overlays show is read back from its effects layer.
struct HostTest : UiTest {
    std::int64_t now = AtMinute(9 * 60);
    std::string folder;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    Platform::Prefs* prefs = nullptr;
    Object* fx = nullptr;
    AppAudio* audio = nullptr;
    std::map<std::string, std::shared_ptr<Platform::AudioClip>> clips;
    std::shared_ptr<Core::ScriptedRandom> rng = Script({});

    using Draws_ = std::vector<Core::ScriptedRandom::Draw>;
    static std::shared_ptr<Core::ScriptedRandom> Script(Draws_ draws) {
        return std::make_shared<Core::ScriptedRandom>(std::move(draws));
    }
    // A loud clip (full-scale square wave) of the given length.
    static std::shared_ptr<Platform::AudioClip> Loud(double seconds) {
        std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 48000));
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 24) % 2 ? -32767 : 32767;
        return std::make_shared<Platform::AudioClip>("voice", 48000, 1, std::move(s));
    }

    void SetUp() override {
        UiTest::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        char pattern[] = "/tmp/tavrel-host-XXXXXX";
        folder = mkdtemp(pattern);
        Platform::JavaBridge::Reset();
        Native::Reset();
        Platform::DesktopPlugin::Options o;
        o.DataFolder = folder + "/plugin";
        o.TempFolder = folder + "/tmp";
        o.Now = [this] { return now; };
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        Boot();
        // The test's own screen lies over the shell's, so that its mascots take the taps.
        if (auto* shellCanvas = Shell::I->Canvas->Get<Platform::Canvas>())
            canvas->Get<Platform::Canvas>()->SortOrder = shellCanvas->SortOrder + 1;
        Settings(R"({"onboarded":true})");
        audio = AppAudio::Create(*canvas, std::make_shared<Platform::NullAudio>(48000, 1), [this](std::string_view p) {
            auto it = clips.find(std::string(p));
            return it == clips.end() ? nullptr : it->second;
        });
        Core::Loc::Lang = "en";
        Companion::Reset();
        Companion::Rng = rng;
        Fx::Rng = rng;
        AppAudio::VoiceOn = true;
        d.Frames(1);
    }
    // The host started over the data folder on the test's clock, with the shell it makes.
    void Boot() {
        App::Options options;
        options.DataFolder = folder + "/data";
        options.NowMs = [this] { return now; };
        App::Boot(d.Scene(), std::move(options));
        prefs = &App::Prefs();
        fx = Shell::I->FxLayer;
    }
    void TearDown() override {
        Companion::Reset();
        Companion::Rng = std::make_shared<Core::SeededRandom>();
        Fx::Rng = std::make_shared<Core::SeededRandom>();
        MiniBubble::Dismiss();
        AppAudio::VoiceOn = true;
        if (audio) audio->Owner().Destroy();
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
        Native::Reset();
        Platform::JavaBridge::Reset();
        std::filesystem::remove_all(folder);
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        UiTest::TearDown();
    }

    // The host without its store and clock: what runs without a host.
    void Unhost() {
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
    }
    Core::Db& Db() { return App::Db(); }

    // The toasts on the effects layer, oldest first, as text|icon.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (const ShownToast& t :
             ToastsOn(fx, {"zap", "triangle-alert", "camera", "undo-2", "skip-forward", "info", "gift", "swords",
                           "smile", "coins", "flag", "flame", "building-2", "sparkles", "image", "check", "star",
                           "shield-check"}))
            out.push_back(t.Text + "|" + t.Icon);
        return out;
    }
    // The confetti bursts on the effects layer, as their counts of bits.
    std::vector<int> Confetti() const {
        std::vector<int> out;
        for (int i = 0; fx && i < fx->ChildCount(); ++i)
            if (Object* c = fx->Child(i); !c->Destroyed() && c->Name() == "Confetti") out.push_back(c->ChildCount());
        return out;
    }
    // The animators put on the elements under o, in tree order, as animator:element name.
    static std::vector<std::string> Animated(Object* o) {
        std::vector<std::string> out;
        std::function<void(Object*)> walk = [&](Object* e) {
            if (e->Get<FloatUp>()) out.push_back("FloatUp:" + e->Name());
            if (e->Get<Spin>()) out.push_back("Spin:" + e->Name());
            if (e->Get<Pop>()) out.push_back("Pop:" + e->Name());
            for (int i = 0; i < e->ChildCount(); ++i)
                if (!e->Child(i)->Destroyed()) walk(e->Child(i));
        };
        if (o) walk(o);
        return out;
    }

    // The draws the next calls must make, in order, for the mascot and the presenter alike.
    void Draws(Draws_ draws) {
        rng = Script(std::move(draws));
        Companion::Rng = rng;
        Fx::Rng = rng;
    }
    void Settings(std::string_view json) {
        App::Db().Put(std::make_shared<Core::Doc>("settings", "settings", Core::Json::ParseObject(json)), now);
    }
    double T() { return d.Scene().Time().Now(); }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace Tavrel::UI
