#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ScreenFixture.h"
#include "core/J.h"
#include "core/Json.h"

namespace Tavrel::UI {

// The screens' app in English on a phone that allows everything (each test takes away what it
// looks at), with the plan the desktop plugin writes to plan.json read back.
struct RemindersTest : ScreenTest {
    bool grantNotifications = true;  // the runtime permission, asked for on SDK 33 and above

    void SetUp() override {
        ScreenTest::SetUp();
        if (grantNotifications) Platform::JavaBridge::Grant(std::string(Native::PostNotifications));
        plugin->IgnoringBattery = true;
        Look("en");
    }

    // Lets the host's delayed replan run and hands back the plan the plugin wrote.
    Core::MapPtr Replanned() {
        d.Seconds(App::PlanDelay + 0.5);
        std::ifstream in(root + "/plugin/plan.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Core::Json::ParseObject(text);
    }
    static std::vector<Core::MapPtr> Entries(const Core::MapPtr& plan, std::string_view kind) {
        std::vector<Core::MapPtr> out;
        if (!plan) return out;
        if (Core::ListPtr list = Core::J::List(plan, "entries"))
            for (const Core::Json& e : *list)
                if (e.IsMap() && Core::J::Str(e.AsMap(), "kind", "") == kind) out.push_back(e.AsMap());
        return out;
    }

    // How many active labels of the top screen show exactly this text.
    int Count(std::string_view text) const { return CountIn(shell->Top()->Root, text); }
    static int CountIn(Platform::Object* under, std::string_view text) {
        if (!under || !under->ActiveInHierarchy()) return 0;
        int n = 0;
        for (auto& c : under->Components())
            if (auto* t = dynamic_cast<Platform::Textual*>(c.get()); t && c->Live() && t->Text() == text) ++n;
        for (int i = 0; i < under->ChildCount(); ++i) n += CountIn(under->Child(i), text);
        return n;
    }
    // Scrolls the top screen either way until the element stands clear of the header and the
    // bottom edge, then taps it.
    bool TapObject(Platform::Object* o) {
        for (int i = 0; o && i < 40; ++i) {
            Platform::Rect r = Platform::Space::TopLeft(*o);
            if (r.Y > 70 && r.Y + r.H < 890) {
                bool hit = d.Tap(*o);
                d.Frames(2);
                return hit;
            }
            ScrollBy(r.Y < 70 ? 1 : -1);
        }
        return false;
    }
    // The text on the top screen, wherever it is scrolled to (not the first match in the scene).
    bool Tap(std::string_view text) { return TapObject(TextIn(shell->Top()->Root, text)); }
};

}  // namespace Tavrel::UI
