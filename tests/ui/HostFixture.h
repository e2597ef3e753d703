#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "app/AppAudio.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/Json.h"
#include "platform/AudioClip.h"
#include "platform/NullAudio.h"
#include "platform/Prefs.h"
#include "rules/ScriptedRandom.h"
#include "ui/Companion.h"
#include "ui/Fx.h"
#include "ui/HostLink.h"
#include "ui/MiniBubble.h"

namespace Tavrel::UI {

// 2024-06-01 (a Saturday) at a local minute of the day, on a UTC clock.
inline std::int64_t AtMinute(int minute) { return (std::int64_t{19875} * 1440 + minute) * 60000; }

// The toolkit's screen with the host linked in: a store with its settings, a UTC clock, device
// preferences in a temporary folder, the app's sounds over a silent output with voice clips of
// chosen lengths, and an effects layer over the screen standing for the shell's. What the shell's
// overlays were asked to show is kept.
struct HostTest : UiTest {
    Core::Db db;
    std::int64_t now = AtMinute(9 * 60);
    Core::Clock clock{std::make_shared<Core::FixedTimeZone>(0), 4, [this] { return now; }};
    std::filesystem::path folder;
    std::unique_ptr<Platform::Prefs> prefs;
    Object* fx = nullptr;
    AppAudio* audio = nullptr;
    std::map<std::string, std::shared_ptr<Platform::AudioClip>> clips;
    std::vector<std::string> toasts;  // text|icon
    std::vector<int> confetti;
    std::vector<std::string> animated;  // animator:element name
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
        char pattern[] = "/tmp/tavrel-host-XXXXXX";
        folder = mkdtemp(pattern);
        prefs = std::make_unique<Platform::Prefs>(folder.string());
        Settings(R"({"onboarded":true})");
        fx = UIX::Stretch(UIX::New("Fx", canvas));
        audio = AppAudio::Create(*canvas, std::make_shared<Platform::NullAudio>(48000, 1), [this](std::string_view p) {
            auto it = clips.find(std::string(p));
            return it == clips.end() ? nullptr : it->second;
        });
        HostLink::Reset();
        HostLink::Use.Db = &db;
        HostLink::Use.Clock = &clock;
        HostLink::Use.Prefs = prefs.get();
        HostLink::Use.Time = &d.Scene().Time();
        HostLink::FxLayer = [this] { return fx; };
        HostLink::Toast = [this](std::string_view text, std::string_view icon, Platform::Color) {
            toasts.push_back(std::string(text) + "|" + std::string(icon));
        };
        HostLink::Confetti = [this](int n) { confetti.push_back(n); };
        auto keep = [this](const char* what) {
            return [this, what](Object* o) { animated.push_back(std::string(what) + ":" + o->Name()); };
        };
        HostLink::FloatUp = keep("FloatUp");
        HostLink::Spin = keep("Spin");
        HostLink::Pop = keep("Pop");
        Companion::Reset();
        Companion::Rng = rng;
        Fx::Rng = rng;
        AppAudio::VoiceOn = true;
        d.Frames(1);
    }
    void TearDown() override {
        HostLink::Reset();
        Companion::Reset();
        MiniBubble::Dismiss();
        AppAudio::VoiceOn = true;
        if (audio) audio->Owner().Destroy();
        std::filesystem::remove_all(folder);
        UiTest::TearDown();
    }

    // The draws the next calls must make, in order, for the mascot and the presenter alike.
    void Draws(Draws_ draws) {
        rng = Script(std::move(draws));
        Companion::Rng = rng;
        Fx::Rng = rng;
    }
    void Settings(std::string_view json) {
        db.Put(std::make_shared<Core::Doc>("settings", "settings", Core::Json::ParseObject(json)), 1);
    }
    double T() { return d.Scene().Time().Now(); }
};

}  // namespace Tavrel::UI
