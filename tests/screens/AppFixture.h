#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Json.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/ScrollView.h"
#include "platform/Space.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Links.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"

namespace Tavrel::UI {

// 2024-06-01 (a Saturday) at a minute of the day, UTC.
inline std::int64_t June1(int minute) { return (std::int64_t{19875} * 1440 + minute) * 60000; }
constexpr std::int64_t kDay = 86400000;

// The real host booted over a temporary data folder on a manual clock in UTC, the desktop
// stand-in plugin answering prompts from a script, and the shell with the app's screens, on a
// headless 420 x 900 screen at 100 frames a second. English and the light theme unless a test
// picks otherwise.
struct AppTest : ::testing::Test {
    Platform::Driver d{420, 900, 100};
    std::int64_t now = June1(9 * 60);
    std::filesystem::path folder;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    Shell* shell = nullptr;
    std::optional<std::string> tz_;

    static std::shared_ptr<Platform::Resources> Res() {
        static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        return res;
    }

    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) tz_ = tz;
        setenv("TZ", "UTC", 1);
        Core::Loc::Lang = "en";
        Theme::Apply(false);
        if (Art::Source() != Res().get()) {
            Art::Use(Res());
            UIX::Forget();
        }
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*Res());
        char pattern[] = "/tmp/tavrel-screens-XXXXXX";
        folder = mkdtemp(pattern);
        Platform::JavaBridge::Reset();
        Native::Reset();
        Platform::DesktopPlugin::Options o;
        o.DataFolder = (folder / "plugin").string();
        o.TempFolder = (folder / "tmp").string();
        o.Now = [this] { return now; };
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        Links::Reset();
        Companion::Reset();
        Screens::Install();
        App::Options options;
        options.DataFolder = folder / "data";
        options.NowMs = [this] { return now; };
        options.Resources = Res();
        App::Boot(d.Scene(), std::move(options));
        App::SaveSettings([this](Core::SettingsV& s) {
            s.SetOnboarded(true);
            s.SetStartedAt(now - 30 * kDay);
            s.SetLang("en");
        });
        shell = Shell::Create(d.Scene().Create("Ui"));
        d.Frames(2);
    }
    void TearDown() override {
        if (shell) shell->Owner().Destroy();
        if (App::I()) App::I()->Owner().Destroy();
        d.Frames(1);
        Links::Reset();
        Companion::Reset();
        Native::Reset();
        Platform::JavaBridge::Reset();
        std::filesystem::remove_all(folder);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
        if (tz_) setenv("TZ", tz_->c_str(), 1);
        else unsetenv("TZ");
    }

    // The language of texts and settings; the look follows at once.
    void Lang(const char* lang) {
        App::SaveSettings([lang](Core::SettingsV& s) { s.SetLang(lang); });
    }
    // A stored record of the kind and id with the data given as JSON.
    Core::DocPtr Put(std::string_view kind, std::string_view id, std::string_view json) {
        auto doc = std::make_shared<Core::Doc>(kind, id, Core::Json::ParseObject(json));
        App::Db().Put(doc, now);
        return doc;
    }
    void Frames(int n = 1) { d.Frames(n); }
    // Answers the next text prompt, then lets the host's poll deliver it.
    void Answer(std::optional<std::string> text) {
        plugin->ScriptPrompt(std::move(text));
    }
    void Deliver() { d.Frames(40); }
    static std::vector<Platform::Object*> All(Platform::Object* under, std::string_view name) {
        std::vector<Platform::Object*> out;
        if (!under) return out;
        for (int i = 0; i < under->ChildCount(); ++i) {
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
    // The texts of every live label under the element, in tree order.
    static std::vector<std::string> Texts(Platform::Object* under) {
        std::vector<std::string> out;
        for (int i = 0; under && i < under->ChildCount(); ++i) {
            Platform::Object* c = under->Child(i);
            if (c->Destroyed()) continue;
            if (auto* l = c->Get<Platform::Label>()) out.push_back(l->Value);
            auto more = Texts(c);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    static bool Has(Platform::Object* under, std::string_view text) {
        for (const auto& t : Texts(under))
            if (t == text) return true;
        return false;
    }
    // Scrolls the element's scroll area until the element sits in the middle of its view, as far
    // as the content reaches, then taps it.
    bool Reveal(Platform::Object& o) {
        if (auto* view = o.GetInParent<Platform::ScrollView>()) {
            Platform::Object* port = view->Viewport.Get() ? view->Viewport.Get() : &view->Owner();
            Platform::Object* content = view->Content.Get();
            if (content) {
                Platform::Rect at = Platform::Space::TopLeft(o), in = Platform::Space::TopLeft(*port);
                float by = (at.Y + at.H / 2) - (in.Y + in.H / 2);
                float most = std::max(0.0f, Platform::Space::TopLeft(*content).H - in.H);
                float y = std::clamp(content->Rt().Position.Y + by, 0.0f, most);
                content->Rt().Position.Y = y;
                view->StopMovement();
                d.Frames(2);
            }
        }
        return d.Tap(o);
    }
    // The first live element under the given one that shows the text.
    static Platform::Object* In(Platform::Object* under, std::string_view text) {
        for (int i = 0; under && i < under->ChildCount(); ++i) {
            Platform::Object* c = under->Child(i);
            if (c->Destroyed()) continue;
            if (auto* l = c->Get<Platform::Label>(); l && l->Value == text) return c;
            if (Platform::Object* found = In(c, text)) return found;
        }
        return nullptr;
    }
    bool RevealText(std::string_view text) {
        Platform::Object* o = d.FindText(text);
        return o && Reveal(*o);
    }
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_GALLERY_DIR);
        return std::string(TAVREL_GALLERY_DIR) + "/" + name;
    }
};

}  // namespace Tavrel::UI
