/*
 * Plays reactions and companion lines on a running shell and checks, as driver time passes, what
 * appears in its layers and when it goes. A test triggers Fx or Companion, advances frames or
 * seconds, then searches the scene or reads MiniBubble::Current. The companion and the bubble are
 * reached through static calls, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/Reaction.h"
#include "loc/Loc.h"
#include "ui/Companion.h"
#include "ui/Fx.h"
#include "ui/MiniBubble.h"

namespace Tavrel::UI {
namespace {

using Core::Reaction;

Reaction Of(const char* type, int xp = 0, int level = 0, const char* code = "", const char* title = "") {
    Reaction r(type);
    r.Xp = xp;
    r.Level = level;
    r.Code = code;
    r.Title = title;
    return r;
}

// Through the shell's own overlays: its effects layer, toasts, animators and sheets.
struct FxOnShell : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        Companion::Reset();
    }
    void TearDown() override {
        MiniBubble::Dismiss();
        Companion::Reset();
        ShellTest::TearDown();
    }
    // Depth first, the object itself before its children. A destroyed match is passed over, so a
    // null result means that no live object has the name, even while a dead one still hangs in the
    // tree.
    Platform::Object* Find(Platform::Object* o, std::string_view name) {
        if (o->Name() == name && !o->Destroyed()) return o;
        for (int i = 0; i < o->ChildCount(); ++i)
            if (Platform::Object* f = Find(o->Child(i), name)) return f;
        return nullptr;
    }
};

TEST_F(FxOnShell, ACompletionThatLevelsUpFloatsThenOpensTheSheet) {
    Core::Loc::Lang = "en";
    Fx::Show({Of("done", 20), Of("levelUp", 0, 3)});
    d.Frames(1);
    EXPECT_TRUE(Find(shell->FxLayer, "Float"));
    Platform::Object* celebration = Find(shell->Overlay, "Celebration");
    ASSERT_TRUE(celebration);
    EXPECT_TRUE(d.FindText("Level 3!"));
    EXPECT_EQ(Companion::LastLine(), "level_up");
    d.Seconds(1.5);
    EXPECT_FALSE(Find(shell->FxLayer, "Float")) << "the float is gone after 1.3 s";
    d.Back();
    d.Seconds(1);
    EXPECT_FALSE(Find(shell->Overlay, "Celebration")) << "the back key closes the sheet";
}

TEST_F(FxOnShell, TheFloatingBubbleFadesAndATapDismissesIt) {
    Companion::Say("done_1", true);
    d.Seconds(0.5);
    ASSERT_NE(MiniBubble::Current(), nullptr);
    EXPECT_TRUE(d.Tap(MiniBubble::Current()->Owner()));
    EXPECT_EQ(MiniBubble::Current(), nullptr);

    // The first bubble is gone, so this one is timed from its own start: still there at 2.5 s and
    // gone at 2.7 s, which pins its end between the two.
    Companion::Say("done_2", true);
    d.Seconds(2.5);
    EXPECT_NE(MiniBubble::Current(), nullptr);
    d.Seconds(0.2);
    EXPECT_EQ(MiniBubble::Current(), nullptr) << "gone after its 2.6 s";
}

TEST_F(FxOnShell, PicturesOfEachCelebrationSheet) {
    std::filesystem::create_directories(TAVREL_GALLERY_DIR);
    struct Pic {
        const char* name;
        Reaction r;
    } pics[] = {
        {"level", Of("levelUp", 0, 7)},
        {"badge", Of("badge", 30, 0, "streak_7")},
        {"goal", Of("goalDone", 150, 0, "", "Read 12 books")},
        {"perfect", Of("perfect", 50)},
    };
    for (const char* lang : {"en", "fa"}) {
        Core::Loc::Lang = lang;
        for (const Pic& p : pics) {
            Fx::Celebrate(p.r);
            d.Seconds(1);
            std::string path = std::string(TAVREL_GALLERY_DIR) + "/celebrate-" + p.name + "-" + lang + ".png";
            EXPECT_TRUE(d.Screenshot(path)) << path;
            d.Back();
            // The pictures share one shell, so each sheet is closed and given three seconds to
            // clear before the next one opens.
            d.Seconds(3);
        }
    }
}

}  // namespace
}  // namespace Tavrel::UI
