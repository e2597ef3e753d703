/*
 * Feeds lists of reactions to the effects presenter and compares what comes out with tables:
 * feedback cues, toasts, confetti, floated text, the companion's line and the celebration sheet.
 * Lists that open no sheet go through Present, while those that compete for the one sheet have
 * their own loop. The companion and the presenter share one scripted random source, so a case also
 * fixes which draws are made and in what order. Cues, effects and the last line outlive a call, so
 * the table loops clear what they are about to read before they show the next list.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "core/Reaction.h"
#include "loc/Loc.h"
#include "ui/Art.h"
#include "ui/Modal.h"
#include "ui/Shell.h"

namespace Tavrel::UI {
namespace {

using Core::Reaction;
using D = Core::ScriptedRandom;
using Cue = Feedback::Cue;

// Builds a Reaction in one expression. Each setter assigns, then returns the builder through the
// comma operator, and the implicit conversion lets a finished chain stand in a braced list of
// Reactions.
struct R {
    Reaction r;
    explicit R(const char* type) : r(type) {}
    R& Xp(int v) { return r.Xp = v, *this; }
    R& Coins(int v) { return r.Coins = v, *this; }
    R& Level(int v) { return r.Level = v, *this; }
    R& Code(const char* v) { return r.Code = v, *this; }
    R& Title(const char* v) { return r.Title = v, *this; }
    R& Gem() { return r.Gem = true, *this; }
    R& Days(int v) { return r.Days = v, *this; }
    operator Reaction() const { return r; }
};

// What a completion without a critical hit asks for, in this order. A critical hit replaces both,
// as the sfx_crit cases show.
const Cue Done{"sfx_done", 0.8f, 0, 0}, Buzz{"", 0, 25, 120};

Cue S(const char* name) { return {name, 0.8f, 0, 0}; }

struct FxTest : HostTest {
    void SetUp() override {
        HostTest::SetUp();
        Core::Loc::Lang = "en";
        // Comes after the base set-up, so that cues asked for while the host started are not
        // counted.
        Feedback::Clear();
    }
    // The shell's open sheets, oldest first; and the body of the newest.
    std::vector<ModalPtr> Sheets() {
        std::vector<ModalPtr> open;
        // The shell's list may still hold closed modals, so they are filtered out here; counts of
        // sheets rely on this.
        for (const ModalPtr& m : Shell::I->Modals())
            if (!m->IsClosed()) open.push_back(m);
        return open;
    }
    Object* SheetBody() {
        auto open = Sheets();
        return open.empty() ? nullptr : &open.back()->Body->Owner();
    }
    void CloseSheets() {
        // Sheets() returns a copy of the list, so closing cannot disturb the loop even if the
        // shell's own list changes.
        for (const ModalPtr& m : Sheets()) m->Close();
    }
    // Texts are joined without a separator, so a second float would show up as a longer string and
    // fail the comparison.
    std::string Floated() {
        std::string text;
        for (int i = 0; i < fx->ChildCount(); ++i)
            if (fx->Child(i)->Name() == "Float") text += fx->Child(i)->Get<Platform::Label>()->Value;
        return text;
    }
    // Empty both when no sheet is open and when the open one has no title element.
    std::string SheetTitle() {
        Object* body = SheetBody();
        Object* t = body ? body->Find("Celebration/Title") : nullptr;
        return t ? t->Get<Platform::Label>()->Value : "";
    }
    std::vector<Cue> Cues() { return {Feedback::Asked().begin(), Feedback::Asked().end()}; }
};

std::string L(const char* key) { return Core::Loc::T(key); }

struct Case {
    const char* name;
    std::vector<Reaction> list;
    // Exactly the draws the list must cause; an empty script means that the line is settled
    // without chance.
    HostTest::Draws_ draws;
    std::vector<Cue> cues;
    std::vector<std::string> toasts;
    std::vector<int> confetti;
    std::string floated;
    std::string line;
};

// Runs one list that must not open a sheet. The script is installed and the companion, the cues
// and the effects layer are emptied before Show, because each of them would otherwise carry the
// previous case's results into this one.
void Present(FxTest& t, const Case& c) {
    t.Draws(c.draws);
    Companion::Reset();
    Feedback::Clear();
    UIX::Clear(t.fx);
    Fx::Show(c.list);
    EXPECT_EQ(t.Cues(), c.cues) << c.name;
    EXPECT_EQ(t.Toasts(), c.toasts) << c.name;
    EXPECT_EQ(t.Confetti(), c.confetti) << c.name;
    EXPECT_EQ(t.Floated(), c.floated) << c.name;
    EXPECT_EQ(Companion::LastLine(), c.line) << c.name;
    // Catches a draw that was expected but not made, which the visible results alone might not
    // reveal.
    EXPECT_TRUE(t.rng->Finished()) << c.name << ": draws left over";
    EXPECT_TRUE(t.Sheets().empty()) << c.name;
}

// A plain completion draws for a chance line: 0.45 gives none, while 0.44 passes and the next
// draw, 7, picks done_7. No draw is made once something else has settled the line, such as a
// critical hit, a to-do, a mission or a photo bonus. A streak's sound comes before the
// completion's cues although it stands later in the list, and 29 days still get the streak_7 line.
// The critical hit's own 10 XP stays out of the float.
TEST_F(FxTest, CompletionsSoundFloatAndMaySayALine) {
    const std::string xp20 = "+20 XP \u00B7 +5 coins";
    Case cases[] = {
        {"a plain daily task, no chance line", {R("done").Xp(20).Coins(5)}, {D::D(0.45)}, {Done, Buzz}, {}, {}, xp20, ""},
        {"a plain daily task, a chance line", {R("done").Xp(20).Coins(5)}, {D::D(0.44), D::I(7)}, {Done, Buzz}, {}, {}, xp20,
         "done_7"},
        {"a critical hit", {R("done").Xp(20).Coins(5), R("crit").Xp(10)}, {}, {S("sfx_crit"), {"", 0, 60, 255}},
         {L("fx.crit") + "|zap"}, {}, xp20, "crit"},
        {"a to-do", {R("done").Xp(10).Code("todo")}, {}, {Done, Buzz}, {}, {}, "+10 XP", "todo_done"},
        {"a mission", {R("mission").Xp(100)}, {}, {Done, Buzz}, {}, {}, "+100 XP", "mission_done"},
        {"a mission with a crit", {R("mission").Xp(100), R("crit")}, {}, {S("sfx_crit"), {"", 0, 60, 255}},
         {L("fx.crit") + "|zap"}, {}, "+100 XP", "mission_done"},
        {"progress", {R("progress").Xp(5)}, {D::D(0.9)}, {Done, Buzz}, {}, {}, "+5 XP", ""},
        {"a photo bonus is offered first", {R("done").Xp(20), R("photoBonus")}, {}, {Done, Buzz}, {}, {}, "+20 XP",
         "done_photo"},
        {"a later streak replaces it", {R("done").Xp(20), R("photoBonus"), R("streak").Days(29)}, {},
         {S("sfx_streak"), Done, Buzz}, {"29-day streak!|flame"}, {}, "+20 XP", "streak_7"},
        {"a streak of 30", {R("done").Xp(20), R("streak").Days(30)}, {}, {S("sfx_streak"), Done, Buzz},
         {"30-day streak!|flame"}, {}, "+20 XP", "streak_30"},
        {"no coins below 1", {R("done").Xp(20).Coins(0)}, {D::D(0.5)}, {Done, Buzz}, {}, {}, "+20 XP", ""},
    };
    for (const Case& c : cases) Present(*this, c);
}

// Undo speaks on 0.29 but not on 0.3, and makes no draw when an earlier reaction has already
// chosen a line. Finished focus always speaks: 0.49 gives the first line and 0.5 the second.
// Experience floats for the clean-streak milestone and for focus, whose coins are left out, while
// an urge or a check-in names it in the toast alone.
TEST_F(FxTest, EveryOtherTypeHasItsOwnPresentation) {
    Case cases[] = {
        {"photo needed", {R("photoNeeded")}, {}, {}, {L("task.photoRequired") + "|camera"}, {}, "", "photo_need"},
        {"undo, the line on a draw below 0.3", {R("undo")}, {D::D(0.29)}, {S("sfx_undo")}, {"Undone|undo-2"}, {}, "",
         "undo"},
        {"undo, no line from 0.3", {R("undo")}, {D::D(0.3)}, {S("sfx_undo")}, {"Undone|undo-2"}, {}, "", ""},
        {"undo keeps a line chosen before, without a draw", {R("slip"), R("undo")}, {}, {S("sfx_undo")},
         {"Undone|undo-2"}, {}, "", "vessa_slip"},
        {"skip", {R("skip")}, {}, {}, {"Skipped|skip-forward"}, {}, "", ""},
        {"perfect lost", {R("perfectLost")}, {}, {}, {"No longer a perfect day|info"}, {}, "", ""},
        {"chest ready", {R("chestReady")}, {}, {}, {"A treasure chest is ready!|gift"}, {}, "", "chest"},
        {"chest with a gem", {R("chest").Coins(25).Gem()}, {}, {S("sfx_chest")}, {"25 coins! +1 gem!|gift"}, {40}, "",
         "chest"},
        {"chest", {R("chest").Coins(10)}, {}, {S("sfx_chest")}, {"10 coins!|gift"}, {40}, "", "chest"},
        {"slip", {R("slip")}, {}, {}, {}, {}, "", "vessa_slip"},
        {"urge at the cap", {R("urge").Xp(0)}, {}, {S("sfx_coin")}, {L("vessa.urgeCap") + "|swords"}, {}, "",
         "vessa_proud"},
        {"urge", {R("urge").Xp(5)}, {}, {S("sfx_coin")}, {"Well done! You beat an urge (+5 XP)|swords"}, {}, "",
         "vessa_proud"},
        {"check-in: its experience is not floated", {R("checkin").Xp(15)}, {}, {S("sfx_coin")},
         {"Check-in saved +15 XP|smile"}, {}, "", ""},
        {"redeem", {R("redeem").Title("Movie night")}, {}, {S("sfx_chest")}, {"Enjoy: Movie night|gift"}, {30}, "",
         "reward_redeem"},
        {"coins low", {R("coinsLow").Coins(40)}, {}, {S("sfx_error")}, {"You need 40 more coins|coins"}, {}, "",
         "coins_low"},
        {"milestone", {R("milestone").Title("Draft")}, {}, {S("sfx_coin")}, {"One step closer: Draft|flag"}, {}, "", ""},
        {"milestone without a title", {R("milestone")}, {}, {S("sfx_coin")}, {"One step closer: |flag"}, {}, "", ""},
        {"clean-streak milestone", {R("vessaMilestone").Days(7).Xp(30)}, {}, {}, {"7 days free!|shield-check"}, {50},
         "+30 XP", "vessa_milestone"},
        {"a tracker's milestone", {R("vessaMilestone").Days(7).Title("Sugar")}, {}, {}, {"Sugar: 7 days free!|shield-check"},
         {50}, "", "vessa_milestone"},
        {"focus done, first line", {R("focusDone").Code("house").Days(25).Xp(25).Coins(3)}, {D::D(0.49)},
         {S("sfx_level")}, {"House built! (+25 min)|building-2"}, {60}, "+25 XP", "focus_done"},
        {"focus done, second line", {R("focusDone").Code("house").Days(25).Xp(25)}, {D::D(0.5)}, {S("sfx_level")},
         {"House built! (+25 min)|building-2"}, {60}, "+25 XP", "focus_done_2"},
        {"focus failed", {R("focusFailed")}, {}, {S("sfx_error")}, {L("fx.ruin") + "|triangle-alert"}, {}, "",
         "focus_fail"},
        {"focus failed only offers its line", {R("slip"), R("focusFailed")}, {}, {S("sfx_error")},
         {L("fx.ruin") + "|triangle-alert"}, {}, "", "vessa_slip"},
        {"a type outside the table", {R("confetti"), R("")}, {}, {}, {}, {}, "", ""},
        {"toasts stack in list order", {R("skip"), R("perfectLost")}, {}, {},
         {"Skipped|skip-forward", "No longer a perfect day|info"}, {}, "", ""},
    };
    for (const Case& c : cases) Present(*this, c);
}

TEST_F(FxTest, NothingWithoutAShellOrAList) {
    Fx::Show(std::vector<Reaction>{});
    Fx::Show(std::optional<std::vector<Reaction>>());
    // Without its layer the presenter must do nothing at all: no sound, no line, and no sheet for
    // the level-up either. The layer is put back before the checks and the teardown.
    Shell::I->FxLayer = nullptr;
    Fx::Show(std::vector<Reaction>{R("done").Xp(20), R("levelUp").Level(3)});
    Fx::Float("+5 XP");
    Shell::I->FxLayer = fx;
    EXPECT_TRUE(Feedback::Asked().empty());
    EXPECT_TRUE(Sheets().empty());
    EXPECT_EQ(Companion::LastLine(), "");
}

TEST_F(FxTest, TheFloatSitsAboveTheMiddleAndRises) {
    Fx::Float("+20 XP");
    // An empty text must add no object, so the count of one below covers both calls.
    Fx::Float("");
    ASSERT_EQ(fx->ChildCount(), 1);
    Object* f = fx->Child(0);
    // Where it starts, before it rises: 380 x 50, centred 40 above the middle.
    const Platform::RectTransform& rt = f->Rt();
    EXPECT_FLOAT_EQ(rt.SizeDelta.X, 380);
    EXPECT_FLOAT_EQ(rt.SizeDelta.Y, 50);
    EXPECT_FLOAT_EQ(rt.Position.X, 0);
    EXPECT_FLOAT_EQ(rt.Position.Y, 40);
    d.Frames(1);
    auto* label = f->Get<Platform::Label>();
    EXPECT_FLOAT_EQ(label->OutlineWidth, 0.18f);
    EXPECT_FALSE(label->Wrap);
    // The whole layer is searched, so this also shows that neither Spin nor Pop was put on the
    // float.
    EXPECT_EQ(Animated(fx), (std::vector<std::string>{"FloatUp:Float"}));
}

// --- The one celebration ---

struct Celebration {
    const char* name;
    std::vector<Reaction> list;
    HostTest::Draws_ draws;
    std::string title;  // of the one sheet
    std::vector<Cue> cues;
    // Experience from a badge, a goal or a perfect day is not floated, so just the case with a
    // completion has text here.
    std::string floated;
};

// A level-up takes the sheet from a badge or a perfect day, and a later level-up from an earlier
// one. A badge beats a perfect day in either order; between a badge and a goal, or two goals, the
// first keeps the sheet. For perfect, level-up 4, badge: the perfect day holds the sheet, the
// level-up takes it, and the badge cannot take it back.
TEST_F(FxTest, OneSheetByPriority) {
    const Cue Shake{"", 0, 80, 200};
    Celebration cases[] = {
        {"perfect then badge: the badge", {R("perfect").Xp(50), R("badge").Code("streak_7").Xp(30)}, {}, "New badge!",
         {S("sfx_badge"), Shake}, ""},
        {"badge then perfect: the badge", {R("badge").Code("streak_7").Xp(30), R("perfect").Xp(50)}, {}, "New badge!",
         {S("sfx_badge"), Shake}, ""},
        {"level-up over badge and perfect", {R("perfect"), R("levelUp").Level(4), R("badge").Code("streak_7")}, {},
         "Level 4!", {S("sfx_level"), Shake}, ""},
        {"level-up before a badge", {R("levelUp").Level(4), R("badge").Code("streak_7")}, {}, "Level 4!",
         {S("sfx_level"), Shake}, ""},
        {"the last of two level-ups", {R("levelUp").Level(4), R("levelUp").Level(5)}, {}, "Level 5!",
         {S("sfx_level"), Shake}, ""},
        // A badge displaces only a perfect day; a goal reached first keeps the sheet.
        {"a goal before a badge", {R("goalDone").Title("Read").Xp(50), R("badge").Code("streak_7")}, {},
         "Goal reached: Read!", {S("sfx_level"), Shake}, ""},
        {"a goal after a badge stays behind", {R("badge").Code("streak_7"), R("goalDone").Title("Read")}, {},
         "New badge!", {S("sfx_badge"), Shake}, ""},
        {"two goals: the first", {R("goalDone").Title("Read").Xp(50), R("goalDone").Title("Run").Xp(50)}, {},
         "Goal reached: Read!", {S("sfx_level"), Shake}, ""},
        {"a goal alone: no float", {R("goalDone").Title("Read").Xp(50)}, {}, "Goal reached: Read!",
         {S("sfx_level"), Shake}, ""},
        {"a perfect day", {R("perfect").Xp(50).Coins(10)}, {}, "Perfect day!", {S("sfx_level"), Shake}, ""},
        {"a completion that levels up floats first", {R("done").Xp(20).Coins(5), R("levelUp").Level(3)}, {D::D(0.1), D::I(2)},
         "Level 3!", {Done, Buzz, S("sfx_level"), Shake}, "+20 XP \u00B7 +5 coins"},
    };
    for (const Celebration& c : cases) {
        // In the last case 0.1 passes the chance and 2 picks a line. Both draws are spent although
        // a sheet opens, so they have to be scripted.
        Draws(c.draws);
        Companion::Reset();
        Feedback::Clear();
        // Sheets left from the previous case would break the count of one.
        CloseSheets();
        UIX::Clear(fx);
        Fx::Show(c.list);
        // Stops the test here on a wrong count, since the next checks index the first sheet.
        ASSERT_EQ(Sheets().size(), 1u) << c.name;
        // No title row and no scrolling area: the grip's row and the body alone.
        EXPECT_EQ(Sheets()[0]->Panel->ChildCount(), 2) << c.name;
        EXPECT_EQ(Sheets()[0]->Panel->Find("Area"), nullptr) << c.name;
        EXPECT_EQ(SheetTitle(), c.title) << c.name;
        EXPECT_EQ(Cues(), c.cues) << c.name;
        EXPECT_EQ(Confetti(), (std::vector<int>{90})) << c.name;
        EXPECT_EQ(Floated(), c.floated) << c.name;
        EXPECT_TRUE(rng->Finished()) << c.name;
    }
}

// The slip before and the streak after each choose a line when no sheet opens, so they show that
// the sheet's line wins from both sides.
TEST_F(FxTest, TheSheetSaysItsOwnLineOnly) {
    struct Case {
        Reaction r;
        const char* line;
    } cases[] = {{R("levelUp").Level(2), "level_up"},
                 {R("badge").Code("streak_7"), "badge"},
                 {R("goalDone").Title("Read"), "goal_done"},
                 {R("perfect"), "perfect_day"}};
    for (const Case& c : cases) {
        // Earlier sheets stay open through this loop, which does no harm as just the last line is
        // read.
        Companion::Reset();
        Fx::Show(std::vector<Reaction>{R("slip"), c.r, R("streak").Days(40)});  // lines chosen by the list are not said
        EXPECT_EQ(Companion::LastLine(), c.line) << c.r.Type;
    }
}

TEST_F(FxTest, TheSheetShowsItsContent) {
    struct Case {
        Reaction r;
        std::string title, text, icon;
        Platform::Color colour;
    } cases[] = {
        {R("levelUp").Level(7), "Level 7!", L("fx.levelUpText"), "crown", Theme::Gold},
        {R("badge").Code("streak_7"), "New badge!", "7-day streak", Fx::BadgeIcon("streak_7"), Theme::Violet},
        {R("badge").Code("no_such_badge"), "New badge!", L("badge.no_such_badge"), "medal", Theme::Violet},
        {R("goalDone").Title("Read 12 books").Xp(150), "Goal reached: Read 12 books!", "+150 XP", "trophy", Theme::Gold},
        {R("perfect").Xp(50), "Perfect day!", "Perfect day! +50 XP and a treasure chest", "star", Theme::Accent},
    };
    for (const Case& c : cases) {
        // Called directly, so no list or priority is involved. The sheets pile up, and SheetBody
        // reads the newest.
        Fx::Celebrate(c.r);
        d.Frames(2);
        Object* sheetHost = SheetBody();
        ASSERT_TRUE(sheetHost) << c.r.Type;
        EXPECT_EQ(SheetTitle(), c.title) << c.r.Type;
        Object* text = sheetHost->Find("Celebration/Text");
        ASSERT_TRUE(text) << c.r.Type;
        EXPECT_EQ(text->Get<Platform::Label>()->Value, c.text) << c.r.Type;
        auto* disc = sheetHost->Find("Celebration/Stage/Disc")->Get<Platform::Image>();
        ExpectColor(disc->Color, c.colour, c.r.Type);
        EXPECT_EQ(sheetHost->Find("Celebration/Stage/Disc/Icon")->Get<Platform::Image>()->Sprite, Art::Icon(c.icon))
            << c.r.Type;
        auto* burst = sheetHost->Find("Celebration/Stage/Burst")->Get<Platform::Image>();
        EXPECT_EQ(burst->Sprite, Art::Fx("sunburst"));
        // The burst takes the disc's colour at 0.55 opacity, so a new kind of sheet has one colour
        // to choose.
        ExpectColor(burst->Color, c.colour.WithAlpha(0.55f), c.r.Type);
        EXPECT_FLOAT_EQ(At(*sheetHost->Find("Celebration/Stage")).H, 150);
        // Set sizes: the animators turn and scale them while they run.
        EXPECT_FLOAT_EQ(burst->Owner().Rt().SizeDelta.X, 230);
        EXPECT_FLOAT_EQ(disc->Owner().Rt().SizeDelta.X, 104);
        EXPECT_EQ(Animated(sheetHost), (std::vector<std::string>{"Spin:Burst", "Pop:Disc"})) << c.r.Type;
    }
    // The streak_7 row takes its expected icon from BadgeIcon itself, so it would still pass if
    // every badge fell back to the medal. This check rules that out.
    EXPECT_NE(Fx::BadgeIcon("streak_7"), "medal") << "a catalogue badge with an icon";
}

TEST_F(FxTest, TheGreatButtonClosesTheSheet) {
    Fx::Celebrate(R("levelUp").Level(2));
    d.Frames(2);
    ASSERT_EQ(Sheets().size(), 1u);
    // Held here because Sheets() drops a closed sheet, which could then no longer be asked for its
    // state.
    ModalPtr sheet = Sheets()[0];
    d.Seconds(1);  // risen
    ASSERT_TRUE(d.TapText(L("fx.great")));
    EXPECT_TRUE(sheet->IsClosed());
}

}  // namespace
}  // namespace Tavrel::UI
