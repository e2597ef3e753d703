#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/CompletionV.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Sink.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "platform/DesktopPlugin.h"
#include "platform/Driver.h"
#include "platform/Fonts.h"
#include "platform/JavaBridge.h"
#include "platform/Object.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Textual.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/CompanionView.h"
#include "ui/Feedback.h"
#include "ui/ScreenLink.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/View.h"
#include "ui/screens/DayScreen.h"
#include "ui/screens/Screens.h"
#include "ui/screens/TodayScreen.h"

#include "../ui/UiFixture.h"
#include "ScreenFixture.h"

namespace Tavrel::UI {

// 2024-03-10, a Sunday, at 12:00 UTC.
constexpr std::int32_t Day0 = 19792;
constexpr std::int64_t Noon0 = 1710072000000;

// The screen fixture's real host and shell on 2024-03-10 (a Sunday) from 12:00 UTC, on the
// machine's UTC, with ways to find a task's row by its title and read what it shows.
struct DayTest : ScreenTest {
    DayTest() { now = Noon0; }

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        UiTest::Stage();
        ScreenTest::SetUp();
        if (!shell && Drives()) GTEST_SKIP() << "no shell to drive";
    }
    // Whether the test drives the screens, and so needs the shell.
    virtual bool Drives() const { return true; }

    Core::Db& Db() { return App::Db(); }

    Platform::Object* Screen() const { return Top() ? Top()->Root : nullptr; }

    // Taps what shows the key's text in the current language; false when nothing shows it.
    bool Tap(std::string_view key) { return TapShown(Core::Loc::T(key)); }
    bool TapShown(std::string_view text) {
        Platform::Object* o = d.FindText(text);
        return o && TapObject(*o);
    }
    bool TapObject(Platform::Object& o) {
        Reveal(o);
        bool hit = d.Tap(o);
        d.Frames(2);
        return hit;
    }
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
    static std::string Picture(const std::string& name) {
        std::filesystem::create_directories(TAVREL_GALLERY_DIR);
        return std::string(TAVREL_GALLERY_DIR) + "/" + name;
    }

    // Minute m of the calendar day d, UTC.
    static std::int64_t At(std::int32_t d, int m) { return static_cast<std::int64_t>(d) * 86400000 + m * 60000LL; }

    void Home() {
        shell->ShowHome();
        d.Frames(3);
    }
    // Builds the top screen again after the clock moved, as the next data change would.
    void Redraw() {
        Top()->Redraw();
        d.Frames(2);
    }

    static std::string TextOf(const Platform::Object& o) {
        for (auto& c : o.Components())
            if (auto* t = dynamic_cast<Platform::Textual*>(c.get())) return std::string(t->Text());
        return {};
    }
    static void Walk(Platform::Object* o, const std::function<void(Platform::Object*)>& visit) {
        if (!o || !o->ActiveInHierarchy()) return;
        visit(o);
        for (int i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), visit);
    }
    // The first active element named name below root (root included); none when there is none.
    static Platform::Object* Named(Platform::Object* root, std::string_view name) {
        Platform::Object* found = nullptr;
        Walk(root, [&](Platform::Object* o) {
            if (!found && o->Name() == name) found = o;
        });
        return found;
    }
    static int CountNamed(Platform::Object* root, std::string_view name) {
        int n = 0;
        Walk(root, [&](Platform::Object* o) { n += o->Name() == name; });
        return n;
    }
    // The texts shown below root in drawing order.
    static std::vector<std::string> Texts(Platform::Object* root) {
        std::vector<std::string> out;
        Walk(root, [&](Platform::Object* o) {
            if (std::string t = TextOf(*o); !t.empty()) out.push_back(t);
        });
        return out;
    }

    // The row of the task with that title on the top screen.
    Platform::Object* RowOf(std::string_view title) const {
        Platform::Object* row = nullptr;
        Walk(Screen(), [&](Platform::Object* o) {
            if (row || o->Name() != "Title" || TextOf(*o) != title) return;
            for (Platform::Object* p = o->Parent(); p; p = p->Parent())
                if (p->Name() == "Row") {
                    row = p;
                    break;
                }
        });
        return row;
    }
    std::string Meta(std::string_view title) const {
        Platform::Object* row = RowOf(title);
        Platform::Object* meta = row ? Named(row, "Meta") : nullptr;
        return meta ? TextOf(*meta) : std::string("(no meta)");
    }
    bool TapTick(std::string_view title) {
        Platform::Object* row = RowOf(title);
        Platform::Object* tick = row ? Named(row, "Tick") : nullptr;
        if (!tick || !TapObject(*tick)) return false;
        d.Seconds(0.6);  // a sheet it opens has slid in
        return true;
    }
    bool TapRow(std::string_view title) {
        Platform::Object* row = RowOf(title);
        Platform::Object* label = row ? Named(row, "Title") : nullptr;
        if (!label || !TapObject(*label)) return false;
        d.Seconds(0.6);
        return true;
    }
    // The tick's layers that are drawn ("Ring Fill Check", "Ring Icon", ...).
    std::string TickLayers(std::string_view title) const {
        Platform::Object* row = RowOf(title);
        Platform::Object* tick = row ? Named(row, "Tick") : nullptr;
        if (!tick) return "(no tick)";
        std::string out;
        for (int i = 0; i < tick->ChildCount(); ++i) out += (out.empty() ? "" : " ") + tick->Child(i)->Name();
        return out;
    }

    // The day's completion as "status value", or "none".
    std::string Completion(std::string_view taskId, std::int32_t day) {
        Core::DocPtr doc = Db().CompletionFor(taskId, day);
        if (!doc) return "none";
        Core::CompletionV c(doc);
        return c.Status() + " " + std::to_string(c.Value());
    }
    // Whether the presenter played that sound since the last Feedback::Clear.
    static bool Played(std::string_view sound) {
        for (const auto& cue : Feedback::Asked())
            if (cue.Sound == sound) return true;
        return false;
    }
    // Closes whatever sheets a reaction opened (a badge's celebration), as the back key would.
    void Dismiss() {
        for (int i = 0; i < 5 && !shell->Modals().empty(); ++i) {
            d.Back();
            d.Seconds(0.6);
        }
    }
    // The open sheet's root; none when no sheet is open.
    Platform::Object* Sheet() const { return shell->Modals().empty() ? nullptr : shell->Modals().back()->Root; }
};

}  // namespace Tavrel::UI
