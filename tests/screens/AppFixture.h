#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/Sync.h"
#include "core/Store.h"
#include "platform/Browser.h"
#include "service/LocalService.h"
#include "ui/Companion.h"

namespace Tavrel::UI {

// The booted app of ScreenTest with the stand-in service on loopback as its site, the browser
// faked (what it was asked to open is kept) and the mascot's memory cleared. Nothing is stored
// until a test says so: a fresh install.
struct AppTest : ScreenTest {
    explicit AppTest(int height = 900) : ScreenTest(height) {}

    Service::LocalService service;
    std::vector<std::string> opened;

    void SetUp() override {
        ASSERT_TRUE(service.Start());
        service.AddAccount({"ann@tavrel.test", "Ann", "approved", Core::Json::ParseObject(R"({"username":"ann"})"), ""});
        Sync::UseSite(service.Site());
        Platform::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Companion::Reset();
        ScreenTest::SetUp();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        service.Stop();
        Sync::UseSite("");
        Platform::Browser::SetOpener(nullptr);
        Companion::Reset();
    }

    Sync& Service() { return App::SyncService(); }
    void Lang(const std::string& lang) {
        App::SaveSettings([&](Core::SettingsV& s) { s.SetLang(lang); });
        App::ApplyLook();
    }

    static void Texts(const Platform::Object& o, std::vector<std::string>& out) {
        if (!o.ActiveInHierarchy()) return;
        if (auto* l = o.Get<Platform::Label>()) out.push_back(l->Value);
        for (int i = 0; i < o.ChildCount(); ++i) Texts(*o.Child(i), out);
    }
    // Is this text shown under o?
    static bool Shows(const Platform::Object& o, std::string_view text) {
        std::vector<std::string> all;
        Texts(o, all);
        for (const std::string& t : all)
            if (t == text) return true;
        return false;
    }
    // The last element under o that shows exactly this text.
    static Platform::Object* FindLast(Platform::Object& o, std::string_view text) {
        if (!o.ActiveInHierarchy()) return nullptr;
        for (int i = o.ChildCount() - 1; i >= 0; --i)
            if (Platform::Object* f = FindLast(*o.Child(i), text)) return f;
        auto* l = o.Get<Platform::Label>();
        return l && l->Value == text ? &o : nullptr;
    }
    Platform::Object& Top() { return *shell->Top()->Root; }
    // Taps the text on the top screen, or on the open sheet (its last such text: the title
    // comes before the buttons).
    void Tap(std::string_view text, bool sheet = false) {
        Platform::Object* o = sheet ? FindLast(*shell->Overlay, text) : TextIn(&Top(), text);
        ASSERT_NE(o, nullptr) << text;
        ASSERT_TRUE(d.Tap(*o)) << text;
        d.Frames(1);
    }
    // The switch of the switch row with this title.
    Platform::Object* SwitchOf(std::string_view title) {
        Platform::Object* label = TextIn(&Top(), title);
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
        Platform::Object* label = TextIn(&Top(), shown);
        ASSERT_NE(label, nullptr) << shown;
        ASSERT_TRUE(d.Tap(*label->Parent()->Child(up ? 2 : 0))) << shown;
        d.Frames(2);
    }
    // The top screen's title.
    std::string Title() { return Top().Find("Header/Text")->Get<Platform::Label>()->Value; }
    // Entries of one type in the outbox, oldest first.
    static std::vector<Core::LogEntry> Sent(std::string_view type) {
        std::vector<Core::LogEntry> out;
        for (const Core::LogEntry& e : App::Store().Outbox)
            if (e.Type == type) out.push_back(e);
        return out;
    }
    // Writes the screen's picture, once its animations have settled.
    void Shot(const std::string& name) {
        d.Frames(30);
        ASSERT_TRUE(d.Screenshot(Picture(name + ".png")));
    }
};

}  // namespace Tavrel::UI
