#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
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
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "loc/Loc.h"
#include "platform/Browser.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/Image.h"
#include "platform/JavaBridge.h"
#include "platform/Prefs.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "rules/Engine.h"
#include "service/LiveRoutes.h"
#include "service/LocalService.h"
#include "ui/Art.h"
#include "ui/ScreenLink.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/FocusRunScreen.h"
#include "ui/screens/FocusScreen.h"
#include "ui/screens/Screens.h"
#include "../ui/ShellFixture.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {

// The real app (as every screen test boots it) with the stand-in service on this machine as the
// service's site, an onboarded user and the English look; the browser only records what it is
// asked to open.
struct FocusTest : ScreenTest {
    static constexpr std::int64_t kStart = Start;  // a Tuesday

    Service::LocalService service;
    Service::LiveRoutes live{service};
    std::vector<std::string> opened;

    void SetUp() override {
        ASSERT_TRUE(service.Start());
        Sync::UseSite(service.Site());
        Platform::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        FocusScreen::LiveCount = -1;
        FocusScreen::LiveAt = -999;
        FocusRunScreen::RoomCount = -1;
        FocusRunScreen::EndAt = 0;
        ScreenTest::SetUp();
        App::SaveSettings([](Core::SettingsV& s) { s.SetOnboarded(true); });
        Lang("en");
        d.Frames(2);
    }

    void TearDown() override {
        ScreenTest::TearDown();
        Platform::Browser::SetOpener(nullptr);
        Sync::UseSite("");
        service.Stop();
    }

    void Lang(const std::string& lang) {
        App::SaveSettings([lang](Core::SettingsV& s) { s.SetLang(lang); });
    }
    void OpenTab() {
        shell->SwitchTab("focus");
        d.Frames(2);
    }
    FocusScreen* Tab() const { return dynamic_cast<FocusScreen*>(shell->Top()); }
    FocusRunScreen* Run() const { return dynamic_cast<FocusRunScreen*>(shell->Top()); }

    // A session stored as it would be after it ran: started at `at`, ended with that status.
    Core::FocusV Stored(std::int64_t at, std::string_view status, std::string building = "house", int minutes = 25) {
        auto doc = std::make_shared<Core::Doc>(std::string(Core::Kinds::Focus), "f_" + std::to_string(at));
        Core::FocusV f(doc);
        f.SetStartedAt(at);
        f.SetMinutes(minutes);
        f.SetStatus(status);
        f.SetBuilding(building);
        App::Db().Put(doc, now);
        return f;
    }
    Core::FocusV Session(const std::string& id) const {
        return Core::FocusV(App::Db().Get(std::string(Core::Kinds::Focus), id));
    }
    // Starts a session and shows its run screen, as the go button does.
    FocusRunScreen* StartRun(int minutes = 25) {
        if (shell->Depth() == 0) OpenTab();
        Core::FocusV s = App::Engine().StartFocus(minutes, "house", "", "", "");
        shell->Push(std::make_unique<FocusRunScreen>(s), false);
        d.Frames(2);
        return Run();
    }
    // Scrolls the content under the element far towards its end.
    void ScrollDown(Platform::Object* under) {
        d.Drag(*under, {0, 1500}, 10);
        d.Frames(30);
    }
    // Leaves the app for ms milliseconds of wall time and comes back.
    void Away(std::int64_t ms) {
        d.Scene().Pause();
        now += ms;
        d.Scene().Resume();
        d.Frames(2);
    }

    // The bodies of the live-focus requests the service got, as sent.
    std::vector<std::string> LiveBodies(const std::string& method = "POST") const {
        std::vector<std::string> out;
        for (const auto& r : service.Requests())
            if (r.Method == method && r.Path == "/Tavrel/api/app/focus/live") out.push_back(r.Body);
        return out;
    }

    static std::vector<Platform::Object*> All(Platform::Object* under, std::string_view name) {
        return ShellTest::All(under, name);
    }
    static std::string Picture(const std::string& name) { return ShellTest::Picture(name); }
};

}  // namespace Tavrel::UI
