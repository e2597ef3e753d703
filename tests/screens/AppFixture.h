#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "app/Sync.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Json.h"
#include "core/Sink.h"
#include "core/Store.h"
#include "rules/Engine.h"
#include "loc/Loc.h"
#include "platform/Browser.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "service/LocalService.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Links.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/Screens.h"

namespace Tavrel::UI {

// The real app booted over a temporary data folder on a manual clock, with the desktop plugin
// standing in for the phone, the browser faked, the stand-in service on loopback as the site and
// the shell made over the host's object. Nothing is stored until a test says so: a fresh install.
struct AppTest : ::testing::Test {
    static constexpr std::int64_t kNoon = 1717243200000;  // 2024-06-01 12:00 UTC, a Saturday

    // A screen taller than a phone's shows a long screen whole.
    explicit AppTest(int height = 900) : d(420, height) {}

    Platform::Driver d;
    Service::LocalService service;
    std::filesystem::path folder;
    std::shared_ptr<Platform::DesktopPlugin> plugin;
    std::int64_t now = kNoon;
    std::vector<std::string> opened;
    Shell* shell = nullptr;

    // Runs before the host starts, so that stored records are loaded as at a real start.
    virtual void BeforeBoot() {}

    void SetUp() override {
        static auto res = std::make_shared<Platform::Resources>(TAVREL_ASSETS_DIR);
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
        if (Art::Source() != res.get()) {
            Art::Use(res);
            UIX::Forget();
        }
        if (!Platform::FontAsset::Default()) Platform::Fonts::Load(*res);
        Core::Sink::Clear();
        char pattern[] = "/tmp/tavrel-screens-XXXXXX";
        folder = mkdtemp(pattern);
        Platform::JavaBridge::Reset();
        Native::Reset();
        Platform::DesktopPlugin::Options o;
        o.DataFolder = (folder / "device").string();
        o.BackupFolder = (folder / "backups").string();
        o.TempFolder = (folder / "tmp").string();
        o.Now = [this] { return now; };
        std::filesystem::create_directories(o.DataFolder);
        plugin = Platform::DesktopPlugin::Install(std::string(Native::Class), std::move(o));
        ASSERT_TRUE(service.Start());
        service.AddAccount({"ann@tavrel.test", "Ann", "approved", Core::Json::ParseObject(R"({"username":"ann"})"), ""});
        Sync::UseSite(service.Site());
        Platform::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Links::Reset();
        Screens::Install();
        Companion::Reset();
        BeforeBoot();
        App::Options options;
        options.DataFolder = folder;
        options.NowMs = [this] { return now; };
        options.Resources = res;
        ASSERT_NE(App::Boot(d.Scene(), std::move(options)), nullptr);
        shell = Shell::Create(&App::I()->Owner());
        d.Frames(2);
    }
    void TearDown() override {
        if (App* app = App::I()) app->Owner().Destroy();
        d.Frames(1);
        service.Stop();
        Sync::UseSite("");
        Platform::Browser::SetOpener(nullptr);
        Links::Reset();
        Companion::Reset();
        Native::Reset();
        Platform::JavaBridge::Reset();
        Core::Loc::Lang = "fa";
        Theme::Apply(false);
        std::filesystem::remove_all(folder);
    }

    Sync& Service() { return App::SyncService(); }

    // Frames (with a short pause for the loopback service) until the condition holds; false when
    // it did not within a few seconds.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            d.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The settings record as stored, before the host runs.
    void StoreSettings(std::string_view json) {
        std::filesystem::create_directories(folder / "tavrel");
        Core::Db db;
        Core::Store store(folder / "tavrel", db, [this] { return now; });
        db.Put(std::make_shared<Core::Doc>("settings", "settings", Core::Json::ParseObject(json)), now);
        ASSERT_TRUE(store.Save());
    }

    // Every text shown under o, in order.
    static void Texts(const Platform::Object& o, std::vector<std::string>& out) {
        if (!o.ActiveInHierarchy()) return;
        if (auto* l = o.Get<Platform::Label>()) out.push_back(l->Value);
        for (int i = 0; i < o.ChildCount(); ++i) Texts(*o.Child(i), out);
    }
    static std::vector<std::string> Texts(const Platform::Object& o) {
        std::vector<std::string> out;
        Texts(o, out);
        return out;
    }
    static bool Shows(const Platform::Object& o, std::string_view text) {
        for (const std::string& t : Texts(o))
            if (t == text) return true;
        return false;
    }
    // The first element under o that shows exactly this text.
    static Platform::Object* Find(Platform::Object& o, std::string_view text) {
        if (!o.ActiveInHierarchy()) return nullptr;
        if (auto* l = o.Get<Platform::Label>(); l && l->Value == text) return &o;
        for (int i = 0; i < o.ChildCount(); ++i)
            if (Platform::Object* f = Find(*o.Child(i), text)) return f;
        return nullptr;
    }
    Platform::Object& Top() { return *shell->Top()->Root; }
    // The last element under o that shows exactly this text.
    static Platform::Object* FindLast(Platform::Object& o, std::string_view text) {
        if (!o.ActiveInHierarchy()) return nullptr;
        for (int i = o.ChildCount() - 1; i >= 0; --i)
            if (Platform::Object* f = FindLast(*o.Child(i), text)) return f;
        auto* l = o.Get<Platform::Label>();
        return l && l->Value == text ? &o : nullptr;
    }
    // Taps the text on the top screen, or on the open sheet (its last such text: the title
    // comes before the buttons).
    void Tap(std::string_view text, bool sheet = false) {
        Platform::Object* o = sheet ? FindLast(*shell->Overlay, text) : Find(Top(), text);
        ASSERT_NE(o, nullptr) << text;
        ASSERT_TRUE(d.Tap(*o)) << text;
        d.Frames(1);
    }
    // The switch of the switch row with this title.
    Platform::Object* SwitchOf(std::string_view title) {
        Platform::Object* label = Find(Top(), title);
        if (!label) return nullptr;
        Platform::Object* row = label->Parent()->Parent();
        return row->Child(row->ChildCount() - 1);
    }
    void Toggle(std::string_view title) {
        Platform::Object* s = SwitchOf(title);
        ASSERT_NE(s, nullptr) << title;
        ASSERT_TRUE(d.Tap(*s)) << title;
        d.Frames(2);
    }
    // The stepper showing this value steps up (or down).
    void Step(std::string_view shown, bool up) {
        Platform::Object* label = Find(Top(), shown);
        ASSERT_NE(label, nullptr) << shown;
        Platform::Object* row = label->Parent();
        ASSERT_TRUE(d.Tap(*row->Child(up ? 2 : 0))) << shown;
        d.Frames(2);
    }
    // The top screen's title.
    std::string Title() { return Top().Find("Header/Text")->Get<Platform::Label>()->Value; }

    // Writes the screen's picture into the gallery folder.
    void Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_GALLERY_DIR);
        d.Frames(30);
        ASSERT_TRUE(d.Screenshot(std::string(TAVREL_GALLERY_DIR) + "/" + name + ".png"));
    }
};

}  // namespace Tavrel::UI
