#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScreenFixture.h"
#include "core/Json.h"
#include "platform/ScrollView.h"
#include "ui/Companion.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

// 2024-06-01 (a Saturday) at a minute of the day, UTC.
inline std::int64_t June1(int minute) { return (std::int64_t{19875} * 1440 + minute) * 60000; }
constexpr std::int64_t kDay = 86400000;

// The booted app on 2024-06-01 at 09:00 in UTC, in English, onboarded a month ago, with no
// tracker selected; and ways to reach what lies below the fold or inside a sheet.
struct VessaTest : ScreenTest {
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) tz_ = tz;
        setenv("TZ", "UTC", 1);
        now = June1(9 * 60);
        ScreenTest::SetUp();
        Companion::Reset();
        VessaScreen::_selected.reset();
        App::SaveSettings([this](Core::SettingsV& s) {
            s.SetOnboarded(true);
            s.SetStartedAt(now - 30 * kDay);
        });
        Look("en");
    }
    void TearDown() override {
        VessaScreen::_selected.reset();
        Companion::Reset();
        ScreenTest::TearDown();
        if (tz_) setenv("TZ", tz_->c_str(), 1);
        else unsetenv("TZ");
    }

    // A record of the kind and id with the data given as JSON, stored as it stands.
    Core::DocPtr Store(std::string_view kind, std::string_view id, std::string_view json) {
        auto doc = std::make_shared<Core::Doc>(kind, id, Core::Json::ParseObject(json));
        App::Db().Put(doc, now);
        return doc;
    }
    void Frames(int n = 1) { d.Frames(n); }
    // Lets the host's poll deliver a scripted prompt answer.
    void Deliver() { d.Seconds(0.5); }

    // Live descendants with that name, in tree order.
    static std::vector<Platform::Object*> All(Platform::Object* under, std::string_view name) {
        std::vector<Platform::Object*> out;
        for (int i = 0; under && i < under->ChildCount(); ++i) {
            Platform::Object* c = under->Child(i);
            if (c->Destroyed()) continue;
            if (c->Name() == name) out.push_back(c);
            auto more = All(c, name);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    static std::string Text(Platform::Object* o) {
        auto* l = o ? o->Get<Platform::Label>() : nullptr;
        return l ? l->Value : std::string();
    }
    static bool Has(Platform::Object* under, std::string_view text) { return TextIn(under, text) != nullptr; }
    // Scrolls the element's scroll area, on a screen or a sheet, until the element sits in the
    // middle of its view as far as the content reaches, then taps it.
    bool Reveal(Platform::Object& o) {
        if (auto* view = o.GetInParent<Platform::ScrollView>()) {
            Platform::Object* port = view->Viewport.Get() ? view->Viewport.Get() : &view->Owner();
            if (Platform::Object* content = view->Content.Get()) {
                Platform::Rect at = Platform::Space::TopLeft(o), in = Platform::Space::TopLeft(*port);
                float most = std::max(0.0f, Platform::Space::TopLeft(*content).H - in.H);
                float by = (at.Y + at.H / 2) - (in.Y + in.H / 2);
                content->Rt().Position.Y = std::clamp(content->Rt().Position.Y + by, 0.0f, most);
                view->StopMovement();
                d.Frames(2);
            }
        }
        return d.Tap(o);
    }
    bool RevealText(std::string_view text) {
        Platform::Object* o = d.FindText(text);
        return o && Reveal(*o);
    }

private:
    std::optional<std::string> tz_;
};

}  // namespace Tavrel::UI
