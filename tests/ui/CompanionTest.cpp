/*
 * Tests the companion: which line it picks, how long the words stay, where they appear and which
 * picture goes with them. Say takes a line's id, plays its voice if there is one and gives the
 * words to the first live CompanionView or, without one, to a floating MiniBubble. The tests read
 * them back with Words and BubbleText. Random choices come from a scripted generator, filled
 * through Draws in the order of use, and the clock is set through now, so each choice has one
 * right answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "HostFixture.h"
#include "core/Ids.h"
#include "core/Lines.h"
#include "loc/Loc.h"
#include "platform/Sprite.h"
#include "ui/Art.h"
#include "ui/CompanionView.h"
#include "ui/Fade.h"

namespace Tavrel::UI {
namespace {

using Core::ScriptedRandom;
using D = ScriptedRandom;

// Adds the mascot view and two ways to read the words on screen. A test that does not call Mascot
// leaves view null, and its lines go to the floating bubble.
struct CompanionTest : HostTest {
    CompanionView* view = nullptr;

    void Mascot(float height = 200) {
        view = CompanionView::Create(root, height);
        d.Frames(2);
    }
    // Empty when there is no view or its bubble is hidden, so old text in a hidden label does not
    // count as said.
    std::string Words() { return view && view->Bubble()->Owner().ActiveSelf() ? view->Words()->Value : ""; }
    std::string BubbleText() {
        MiniBubble* b = MiniBubble::Current();
        if (!b) return "";
        auto* text = b->Owner().Find("Text");
        return text ? text->Get<Platform::Label>()->Value : "";
    }
};

// --- Saying a line ---

TEST_F(CompanionTest, AnUnforcedLineWaitsOutAPlayingVoice) {
    // A voice of three seconds, so it is still playing when done_2 is tried after half a second.
    clips["Voice/done_1"] = Loud(3);
    Mascot();
    Companion::Say("done_1");
    EXPECT_EQ(Words(), Core::Loc::T("line.done_1"));
    d.Seconds(0.5);
    ASSERT_TRUE(AppAudio::Speaking());
    // This line is dropped and not kept for later: the last line and the words both stay with
    // done_1.
    Companion::Say("done_2");
    EXPECT_EQ(Companion::LastLine(), "done_1");
    EXPECT_EQ(Words(), Core::Loc::T("line.done_1"));

    Companion::Say("tap_1", true);  // forced: interrupts
    EXPECT_EQ(Companion::LastLine(), "tap_1");
    EXPECT_EQ(Words(), Core::Loc::T("line.tap_1"));

    d.Seconds(1.3);  // past the gap, the voice of tap_1 (none) is silent anyway
    Companion::Say("done_3");
    EXPECT_EQ(Words(), Core::Loc::T("line.done_3"));
}

TEST_F(CompanionTest, WithoutAVoiceTheNextLineReplacesTheLast) {
    clips["Voice/done_1"] = Loud(3);
    // With voices off nothing is playing, so the clip of done_1 holds nothing up and the unforced
    // line gets through.
    AppAudio::VoiceOn = false;
    Mascot();
    Companion::Say("done_1");
    d.Seconds(0.5);
    Companion::Say("done_2");
    EXPECT_EQ(Companion::LastLine(), "done_2");
    EXPECT_EQ(Words(), Core::Loc::T("line.done_2"));
}

TEST_F(CompanionTest, TextLastsTheClipAndALittleMoreOrTheLeast) {
    clips["Voice/done_1"] = Loud(1);
    clips["Voice/done_2"] = Loud(4);
    Mascot();
    // The words stay for the clip and 0.8 s more, but for 2.6 s at the least. One second gives
    // 1.8, which is raised to 2.6; four seconds give 4.8.
    struct Case {
        const char* id;
        double seconds;
    } cases[] = {{"done_1", 2.6}, {"done_2", 4.8}, {"done_3", 2.6}};  // done_3 has no clip
    for (const Case& c : cases) {
        double t = T();
        // Forced, because the voice of the line before is still playing when the next one comes.
        Companion::Say(c.id, true);
        EXPECT_NEAR(view->SpeakUntil() - t, c.seconds, 1e-4) << c.id;
    }
    // The bubble goes when the time is up.
    d.Seconds(2.5);
    // done_3 was said last and stays 2.6 s, so it is still there after 2.5 s and gone after 2.7 s.
    EXPECT_EQ(Words(), Core::Loc::T("line.done_3"));
    d.Seconds(0.2);
    EXPECT_EQ(Words(), "");
}

TEST_F(CompanionTest, WithTheMascotOffOnlyTheVoicePlays) {
    clips["Voice/done_1"] = Loud(1);
    Settings(R"({"onboarded":true,"character":false})");
    Mascot();
    Companion::Say("done_1");
    EXPECT_TRUE(AppAudio::Speaking());
    EXPECT_EQ(Words(), "");
    EXPECT_EQ(MiniBubble::Current(), nullptr);
    // Hiding the view must not bring up the floating bubble in its place while the setting is off.
    view->Owner().SetActive(false);
    Companion::Say("done_2", true);
    EXPECT_EQ(MiniBubble::Current(), nullptr);
}

TEST_F(CompanionTest, UnknownLinesAndAMissingShellSayNothing) {
    Mascot();
    // No id, an id that is not among the lines, and the key of a text where an id belongs.
    for (const char* id : {"", "done_8", "line.done_1"}) Companion::Say(id, true);
    EXPECT_EQ(Companion::LastLine(), "");
    // Without the effects layer the line is not said at all, although a mascot is there to say it.
    // The layer is put back before the checks.
    Shell::I->FxLayer = nullptr;
    Companion::Say("done_1", true);
    Shell::I->FxLayer = fx;
    EXPECT_EQ(Companion::LastLine(), "");
    EXPECT_EQ(Words(), "");
}

TEST_F(CompanionTest, TheFirstLiveMascotSpeaksElseTheFloatingBubble) {
    // Each mascot gets a parent of its own, so one can be covered while the other stays visible.
    Object* holder = UIX::New("Holder", root);
    view = CompanionView::Create(holder, 200);
    CompanionView* first = view;
    Object* other = UIX::New("Other", root);
    CompanionView* second = CompanionView::Create(other, 120);
    d.Frames(1);
    Companion::Say("done_1", true);
    EXPECT_EQ(first->Words()->Value, Core::Loc::T("line.done_1"));
    EXPECT_FALSE(second->Bubble()->Owner().ActiveSelf());

    // A covered screen's mascot is skipped; shown again, it speaks after the others.
    holder->SetActive(false);
    Companion::Say("done_2", true);
    EXPECT_EQ(second->Words()->Value, Core::Loc::T("line.done_2"));
    holder->SetActive(true);
    Companion::Say("done_3", true);
    EXPECT_EQ(second->Words()->Value, Core::Loc::T("line.done_3"));

    other->SetActive(false);
    Companion::Say("done_4", true);
    EXPECT_EQ(first->Words()->Value, Core::Loc::T("line.done_4"));
    // One view is now destroyed and the other hidden, so the floating bubble takes the line. Views
    // is empty as well, since a hidden view is not kept in it.
    first->Owner().Destroy();
    Companion::Say("done_5", true);
    EXPECT_EQ(BubbleText(), Core::Loc::T("line.done_5"));
    EXPECT_EQ(Companion::Views.size(), 0u);
}

// --- The floating bubble ---

TEST_F(CompanionTest, TheFloatingBubbleIsAloneAndGoesOnATapOrAtItsEnd) {
    // There is no mascot in this test, so the line goes to the floating bubble.
    Companion::Say("done_1", true);
    d.Frames(1);
    MiniBubble* first = MiniBubble::Current();
    ASSERT_NE(first, nullptr);
    Platform::Rect r = At(first->Owner());
    EXPECT_FLOAT_EQ(r.X, 12);
    EXPECT_FLOAT_EQ(r.Y, 14);
    // The layer is 420 wide and the bubble leaves 12 free on either side.
    EXPECT_FLOAT_EQ(r.W, 420 - 24);
    EXPECT_FLOAT_EQ(r.H, 106);
    ASSERT_NE(first->Owner().Get<Fade>(), nullptr);
    // The Fade ends the bubble, so its life is the time the words stay: the least, because done_1
    // has no clip here.
    EXPECT_FLOAT_EQ(first->Owner().Get<Fade>()->Life, 2.6f);

    // Counts in the layer itself, because Current would not show an old bubble left behind the new
    // one.
    auto bubbles = [&] {
        int n = 0;
        for (int i = 0; i < fx->ChildCount(); ++i) n += fx->Child(i)->Name() == "MiniBubble";
        return n;
    };
    Companion::Say("done_2", true);
    d.Frames(1);
    EXPECT_EQ(bubbles(), 1);
    EXPECT_EQ(BubbleText(), Core::Loc::T("line.done_2"));

    // Current is null right after the tap, while the layer is checked a frame later, when the
    // destroyed objects have left it.
    EXPECT_TRUE(d.Tap(MiniBubble::Current()->Owner()));
    EXPECT_EQ(MiniBubble::Current(), nullptr);
    d.Frames(1);
    EXPECT_EQ(fx->ChildCount(), 0) << "its shadow goes with it";
    EXPECT_TRUE(Feedback::Asked().empty()) << "no sound, no vibration";

    Companion::Say("done_3", true);
    // 2.5 s is short of the life of 2.6 s, and the next 0.2 s go past it.
    d.Seconds(2.5);
    EXPECT_NE(MiniBubble::Current(), nullptr);
    d.Seconds(0.2);
    EXPECT_EQ(MiniBubble::Current(), nullptr);
}

TEST_F(CompanionTest, TheFloatingBubblePutsTheFaceOnTheStartSide) {
    // Persian runs from right to left, so its start side is the right: there the face has to lie
    // to the right of the words, in English to the left.
    for (const char* lang : {"en", "fa"}) {
        Core::Loc::Lang = lang;
        Companion::Say("nag_1", true);
        d.Frames(2);
        Object* face = MiniBubble::Current()->Owner().Find("Face");
        Object* text = MiniBubble::Current()->Owner().Find("Text");
        ASSERT_TRUE(face && text);
        EXPECT_EQ(face->Get<Platform::Image>()->Sprite, Art::Char("hip_angry"));
        EXPECT_FLOAT_EQ(At(*face).W, 66);
        EXPECT_FLOAT_EQ(At(*face).H, 96);
        if (Core::Loc::Rtl())
            EXPECT_GT(At(*face).X, At(*text).X) << lang;
        else
            EXPECT_LT(At(*face).X, At(*text).X) << lang;
    }
}

TEST_F(CompanionTest, TheFloatingBubbleKeepsItsWordsInside) {
    // Show takes the words apart from the line, so this one line serves for all three texts.
    const Core::Line* line = Core::Lines::Get("urge_sos");
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* Name;
        std::string Words;
    };
    std::filesystem::create_directories(TAVREL_GALLERY_DIR);
    // The last text starts with 40 letters without a space, which can't be broken between words,
    // and goes on with 30 words. Even that must stay inside the bubble.
    const Case cases[] = {
        {"short", "Hi!"},
        {"two-lines", Core::Loc::T("line.urge_sos")},
        {"too-long", std::string(40, 'x') + " " + [] {
             std::string s;
             for (int i = 0; i < 30; ++i) s += "words ";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        MiniBubble::Show(*line, c.Words, 5);
        d.Frames(3);
        Object& panel = MiniBubble::Current()->Owner();
        auto* text = panel.Find("Text")->Get<Platform::Label>();
        Platform::Rect box = At(panel), r = At(text->Owner());
        const Platform::TextLayout& laid = text->Laid();
        // The text is measured against its label and the label against the bubble; only both
        // together keep the words inside. Half a unit allows for rounding.
        EXPECT_LE(laid.Height, r.H + 0.5f) << c.Name << ": the text is taller than its label";
        EXPECT_LE(laid.Width, r.W + 0.5f) << c.Name;
        EXPECT_GE(r.Y, box.Y) << c.Name;
        EXPECT_LE(r.Y + r.H, box.Y + box.H) << c.Name << ": the label reaches below the bubble";
        EXPECT_GE(r.X, box.X) << c.Name;
        EXPECT_LE(r.X + r.W, box.X + box.W) << c.Name;
        d.Seconds(0.4);  // faded in
        std::string path = std::string(TAVREL_GALLERY_DIR) + "/mini-bubble-" + c.Name + ".png";
        EXPECT_TRUE(d.Screenshot(path)) << path;
        MiniBubble::Dismiss();
    }
}

// --- Greeting ---

TEST_F(CompanionTest, GreetsByTimeAway) {
    Mascot();
    constexpr std::int64_t minute = 60000;
    // Nothing is said before onboarding, nor after a short absence unless it is the first greeting
    // of the session. More than 48 hours away gives welcome_back, the rest a time-of-day line.
    // 172800000 ms is exactly 48 hours and so does not count as more.
    struct Case {
        const char* name;
        // A value that is not a number as a whole counts as never stored. Read as 12, the text
        // 12abc would be a visit decades ago and give welcome_back. Zero counts as never stored
        // too.
        std::optional<std::string> stored;  // tav.lastSeen before; none when never stored
        bool first;
        bool onboarded;
        bool draws;  // a time-of-day line (the 09:00 one: morning_1 on a draw of 0.1)
        const char* want;
    } cases[] = {
        {"19 minutes, on resume", std::to_string(now - 19 * minute), false, true, false, ""},
        {"20 minutes exactly is not more than the gap", std::to_string(now - 1199999), false, true, false, ""},
        {"21 minutes, on resume", std::to_string(now - 21 * minute), false, true, true, "morning_1"},
        {"5 minutes, first of the session", std::to_string(now - 5 * minute), true, true, true, "morning_1"},
        {"48 hours exactly", std::to_string(now - 172800000), false, true, true, "morning_1"},
        {"49 hours", std::to_string(now - 49 * 60 * minute), false, true, false, "welcome_back"},
        {"never seen", std::nullopt, false, true, true, "morning_1"},
        {"corrupt value", "12abc", false, true, true, "morning_1"},
        {"zero", "0", false, true, true, "morning_1"},
        {"fresh install before onboarding", std::nullopt, true, false, false, ""},
        {"49 hours before onboarding", std::to_string(now - 49 * 60 * minute), true, false, false, ""},
    };
    for (const Case& c : cases) {
        // Clears the last line, so a silent case can't pass or fail on the answer of the row
        // before.
        Companion::Reset();
        Settings(c.onboarded ? R"({"onboarded":true})" : "{}");
        if (c.stored)
            prefs->Set(Companion::LastSeenKey, *c.stored);
        else
            prefs->Delete(Companion::LastSeenKey);
        // An empty script means that the case may not draw at all.
        Draws(c.draws ? Draws_{D::D(0.1)} : Draws_{});
        Companion::Greet(c.first);
        EXPECT_EQ(Companion::LastLine(), c.want) << c.name;
        // A draw left over means that no time-of-day line was picked where one was due.
        EXPECT_TRUE(rng->Finished()) << c.name;
        // Holds for the silent cases too, so the next absence is counted from this visit.
        EXPECT_EQ(prefs->Get(Companion::LastSeenKey), std::to_string(now)) << c.name << ": the visit is recorded";
    }
    prefs->Set(Companion::LastSeenKey, "5");
    Unhost();  // no host: nothing at all, not even the record
    Companion::Reset();
    Companion::Greet(true);
    EXPECT_EQ(Companion::LastLine(), "");
    // A second Prefs on the same folder reads what is stored there: still the 5 from above.
    EXPECT_EQ(Platform::Prefs(folder + "/data").Get(Companion::LastSeenKey), "5");
}

TEST_F(CompanionTest, TimeOfDayAtTheMinuteEdges) {
    // The minute counts from midnight, and each edge belongs to the part of the day it opens: 120
    // is 02:00, 300 is 05:00, 660 is 11:00, 960 is 16:00 and 1260 is 21:00. The draw picks among
    // the lines of that part. Three morning lines split it at about 0.34 and 0.67, two split it at
    // 0.5, and goodnight comes out for 0.0 and 0.9 alike.
    struct Case {
        int minute;
        double r;
        const char* want;
    } cases[] = {
        {0, 0.49, "night_1"},       {119, 0.5, "night_2"},      {120, 0.0, "goodnight"},   {150, 0.9, "goodnight"},
        {299, 0.1, "goodnight"},    {300, 0.0, "morning_1"},    {300, 0.339, "morning_1"}, {300, 0.34, "morning_2"},
        {500, 0.669, "morning_2"},  {500, 0.67, "morning_3"},   {659, 0.99, "morning_3"},  {660, 0.49, "afternoon_1"},
        {959, 0.5, "afternoon_2"},  {960, 0.2, "evening_1"},    {1259, 0.5, "evening_2"},  {1260, 0.49, "night_1"},
        {1380, 0.5, "night_2"},     {1439, 0.3, "night_1"},
    };
    for (const Case& c : cases) {
        now = AtMinute(c.minute);
        Draws({D::D(c.r)});
        EXPECT_EQ(Companion::TimeOfDayLine(), c.want) << c.minute << " " << c.r;
    }
}

TEST_F(CompanionTest, TapLinesNagLateWithOpenTasksAndCheerWhenAllIsDone) {
    Db().Put(std::make_shared<Core::Doc>("task", "t_a", Core::Json::ParseObject(R"({"title":"A"})")), 2);
    // The days from 1970-01-01 to 2024-06-01, which is the day written in the completion below.
    // The two have to agree.
    std::int32_t today = 19875;
    // Called only after the first group of cases, because those need the task to be open.
    auto done = [&] {
        Db().Put(std::make_shared<Core::Doc>("completion", Core::Ids::Completion("t_a", today),
                                           Core::Json::ParseObject(R"({"taskId":"t_a","day":"2024-06-01","status":"done"})")),
               3);
    };
    struct Case {
        const char* name;
        // Minutes from midnight, so 840 is 14:00. There the draw of 0.1 is used up although no nag
        // can follow yet; a minute count of 900 allows one.
        int minute;
        bool allDone;
        // In the order TapLine takes them: a fraction that decides on a nag or a cheer, then the
        // number of the line. When that is the line said last, one more fraction follows, and
        // below 0.8 the number is drawn again. So 2, 0.79 and 5 end at tap_5, while 2 and 0.8 stay
        // at tap_2.
        Draws_ draws;
        const char* last;  // the line said before
        const char* want;
    } cases[] = {
        {"15:00, open, a nag", 900, false, {D::D(0.44), D::I(3)}, "", "nag_3"},
        {"15:00, open, no nag at 0.45", 900, false, {D::D(0.45), D::I(2)}, "", "tap_2"},
        {"14:00 is not after 14:00", 840, false, {D::D(0.1), D::I(6)}, "", "tap_6"},
        {"the same tap again, redrawn", 900, false, {D::D(0.9), D::I(2), D::D(0.79), D::I(5)}, "tap_2", "tap_5"},
        {"the same tap kept on 0.8", 900, false, {D::D(0.9), D::I(2), D::D(0.8)}, "tap_2", "tap_2"},
    };
    auto run = [&](const Case& c) {
        now = AtMinute(c.minute);
        Companion::Reset();
        // The last line is set by saying it, after Reset has cleared it and before the script is
        // filled for TapLine.
        if (*c.last) Companion::Say(c.last, true);
        Draws(c.draws);
        EXPECT_EQ(Companion::TapLine(), c.want) << c.name;
        // Fails on a draw left over, so the number of random steps is part of what is tested.
        EXPECT_TRUE(rng->Finished()) << c.name;
    };
    for (const Case& c : cases) run(c);
    done();
    // 0.49 gives the cheer without a second draw, as there is no number to pick. 0.5 is no longer
    // below the limit and goes on to a tap line.
    Case after[] = {
        {"all done: cheer below 0.5", 900, true, {D::D(0.49)}, "", "all_done"},
        {"all done: tap from 0.5", 900, true, {D::D(0.5), D::I(1)}, "", "tap_1"},
    };
    for (const Case& c : after) run(c);
}

TEST_F(CompanionTest, ATapOnTheMascotSaysATapLineForced) {
    // This long voice is still playing at the tap, so the tap line gets through only because it is
    // forced.
    clips["Voice/done_1"] = Loud(3);
    Mascot();
    Companion::Say("done_1");
    // Forgets the cues asked for so far, so the last check sees those of the tap alone.
    Feedback::Clear();
    // 0.9 is above the limits for a nag and for a cheer, and 4 is the number of the tap line.
    Draws({D::D(0.9), D::I(4)});
    EXPECT_TRUE(d.Tap(view->Img()->Owner()));
    EXPECT_EQ(Companion::LastLine(), "tap_4");
    EXPECT_EQ(Feedback::Asked(), (std::deque<Feedback::Cue>{{"", 0, 12, 60}})) << "a vibration, no sound";
}

// --- Frames ---

struct FrameTest : CompanionTest {
    // The tests here change Art's shared tables, so the staged resources are put in use again for
    // the tests that follow.
    void TearDown() override {
        Art::Use(Staged());
        CompanionTest::TearDown();
    }
};

TEST_F(FrameTest, FallsBackThroughItsList) {
    // The search starts at the exact picture and goes on to the happy, relaxed and neutral ones of
    // the same pose. After those it tries the idle pose with the wanted face, and it ends at
    // idle_happy.
    struct Case {
        const char* pose;
        const char* face;
        const char* want;
    } cases[] = {
        {"idle", "happy", "idle_happy"},    {"hip", "angry", "hip_angry"},
        {"hi2", "neutral", "hi2_happy"},     // the pose's happy face
        {"hip", "sad", "hip_relaxed"},       // no happy one: relaxed
        {"tilt", "angry", "tilt_relaxed"},   // before neutral
        {"down", "surprised", "idle_surprised"},
        {"down", "happy", "idle_happy"},     // no picture of the pose but sad
        {"", "", "idle_happy"},
    };
    for (const Case& c : cases) EXPECT_EQ(Companion::Frame(c.pose, c.face), c.want) << c.pose << "_" << c.face;

    // With down_relaxed drawn and the idle pictures gone.
    Art::Sprites["Char/down_relaxed"] = Art::Sprites["Char/idle_happy"] = Art::Char("heart_happy");
    Art::Sprites.erase("Char/idle_happy");
    // Erasing the entry is not enough, since the picture would be loaded again at the next lookup.
    // A name in Missing is not asked for again.
    Art::Missing.insert("Char/idle_happy");
    EXPECT_EQ(Companion::Frame("down", "happy"), "down_relaxed");
    EXPECT_EQ(Companion::Frame("nope", "happy"), "idle_happy") << "the last one is taken unchecked";
}

// --- The mascot view ---

TEST_F(CompanionTest, TalksWithItsMouthBlinksAndHops) {
    clips["Voice/done_2"] = Loud(2);
    Mascot();
    Companion::Say("done_2", true);  // idle_happy
    EXPECT_EQ(view->SpeakingFrame(), "idle_happy");
    EXPECT_FLOAT_EQ(view->Hop(), 1);
    // Over the next half second the mouth opens on even ninths of a second only.
    int open = 0, shut = 0;
    for (int i = 0; i < 30; ++i) {
        d.Frames(1);
        // At 1.05 s 9 * T is 9.45, an odd ninth, so the mouth must be shut; at 1.15 s it is 10.35,
        // an even one, and it may be open. A shut mouth is accepted in either.
        bool even = static_cast<long>(std::floor(9 * T())) % 2 == 0;
        if (view->Shown() == "idle_happy_talk") {
            ++open;
            EXPECT_TRUE(even) << T();
        } else {
            ++shut;
            EXPECT_EQ(view->Shown(), "idle_happy");
        }
    }
    // Without these counts a mouth that never moves would pass the loop.
    EXPECT_GT(open, 5);
    EXPECT_GT(shut, 5);
    EXPECT_FLOAT_EQ(view->Hop(), 0) << "a hop lasts 0.4 s";

    // Once quiet the view blinks within 6 s, for 0.13 s.
    d.Seconds(3);
    bool blinked = false;
    // Goes frame by frame at 60 a second, because a blink lasts only about eight frames and a
    // longer step could miss it.
    for (int i = 0; i < 6 * 60 && !blinked; ++i) {
        d.Frames(1);
        blinked = view->Shown() == "idle_happy_blink";
    }
    EXPECT_TRUE(blinked);
    d.Seconds(0.15);
    EXPECT_EQ(view->Shown(), "idle_happy");
}

TEST_F(CompanionTest, WithoutATalkingPictureItBobsToTheVoice) {
    clips["Voice/focus_fail"] = Loud(2);
    Mascot();
    Art::Missing.insert("Char/down_sad_talk");
    Art::Sprites.erase("Char/down_sad_talk");
    Companion::Say("focus_fail", true);
    d.Seconds(0.5);  // the hop of the line itself is over
    // Keeps the highest of 20 frames, since the bob goes up and down and a single frame may catch
    // it low.
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        d.Frames(1);
        EXPECT_NE(view->Shown(), "down_sad_talk");
        highest = std::max(highest, view->Hop());
    }
    EXPECT_GT(highest, 0.3f);
    // Undoes the changes to Art's tables here, because only FrameTest does so in its TearDown.
    Art::Use(Staged());
}

TEST_F(CompanionTest, RestsOnItsRestFrameAndSpeaksFirst) {
    Mascot();
    view->SetRest("tilt", "neutral");
    EXPECT_EQ(view->Shown(), "tilt_neutral");
    Companion::Say("done_4", true);  // heart_happy
    // A rest frame set while a line is on is kept for later. done_4 has no clip, so its words end
    // after 2.6 s and the new rest shows at 2.7 s.
    view->SetRest("hip", "angry");
    EXPECT_EQ(view->Shown(), "heart_happy") << "speaking keeps its frame";
    d.Seconds(2.7);
    EXPECT_EQ(view->Shown(), "hip_angry");
}

TEST_F(CompanionTest, StandsOnTheStartSideWithTheBubbleBesideIt) {
    for (const char* lang : {"en", "fa"}) {
        Core::Loc::Lang = lang;
        // Takes away the page of the language before, and its mascot with it, so view is set anew
        // below.
        UIX::Clear(root);
        auto* column = UIX::Column(UIX::Stretch(UIX::New("Page", root)), 0);
        UIX::Stretch(&column->Owner());
        view = CompanionView::Create(&column->Owner(), 200);
        d.Frames(2);
        Companion::Say("done_1", true);
        d.Frames(1);
        Platform::Rect all = At(view->Owner()), img = At(view->Img()->Owner()), bubble = At(view->Bubble()->Owner());
        // The mascot keeps the proportion 534 to 789, which makes it about 135.4 wide at a height
        // of 200.
        float w = 200 * 534.f / 789.f;
        EXPECT_FLOAT_EQ(all.H, 200) << lang;
        // The measured height includes the scale the image has at this moment, so the wanted one
        // has to as well.
        EXPECT_NEAR(img.H, 200 * view->Img()->Owner().Rt().Scale.Y, 0.01) << lang;
        EXPECT_NEAR(bubble.Y - all.Y, 6, 0.01) << lang;
        EXPECT_GE(all.Y + all.H - (bubble.Y + bubble.H), 0.35 * 200 - 0.01) << lang << ": no lower than 35 %";
        // The 18 units are the 14 between mascot and bubble and the 4 at the bubble's outer edge.
        // In Persian the same two gaps change sides.
        EXPECT_NEAR(bubble.W, all.W - w - 18, 0.01) << lang;
        float centre = img.X + img.W / 2;
        if (Core::Loc::Rtl()) {
            EXPECT_NEAR(centre, all.X + all.W - (w / 2 + 4), 0.01) << lang;
            EXPECT_NEAR(bubble.X, all.X + 4, 0.01) << lang;
        } else {
            EXPECT_NEAR(centre, all.X + w / 2 + 4, 0.01) << lang;
            EXPECT_NEAR(bubble.X, all.X + w + 14, 0.01) << lang;
        }
    }
}

TEST_F(CompanionTest, TheBubbleIsAsTallAsItsWordsDownTo35Percent) {
    auto* column = UIX::Column(UIX::Stretch(UIX::New("Page", root)), 0);
    UIX::Stretch(&column->Owner());
    view = CompanionView::Create(&column->Owner(), 300);
    d.Frames(2);
    std::string many;
    for (int i = 0; i < 24; ++i) many += "words ";
    struct Case {
        const char* Name;
        std::string Words;
        bool Full;  // reaches down to 35 % of the mascot's height
    };
    const Case cases[] = {{"one line", "Hi!", false}, {"three lines", Core::Loc::T("line.hello_first"), false},
                          {"more than there is room for", many, true}};
    for (const Case& c : cases) {
        // Sets the words and shows the bubble directly, so no line, voice or time limit takes part
        // in this layout check.
        view->Words()->SetText(c.Words);
        view->Bubble()->Owner().SetActive(true);
        d.Frames(2);
        Platform::Rect all = At(view->Owner()), bubble = At(view->Bubble()->Owner()), words = At(view->Words()->Owner());
        const Platform::TextLayout& laid = view->Words()->Laid();
        EXPECT_NEAR(bubble.Y - all.Y, 6, 0.01) << c.Name;
        // The lowest edge the bubble may reach, 0.35 * 300 = 105 above the mascot's foot. Y grows
        // downwards, so a shorter bubble ends at a smaller value.
        float floor = all.Y + all.H - 0.35f * 300;
        if (c.Full) {
            EXPECT_NEAR(bubble.Y + bubble.H, floor, 0.01) << c.Name;
        } else {
            EXPECT_LT(bubble.Y + bubble.H, floor) << c.Name;
            EXPECT_NEAR(bubble.H, laid.Height + 20, 1) << c.Name << ": the padding around the words";
        }
        // Also holds for the text that is too long: it may fill the bubble but not run out of its
        // label.
        EXPECT_LE(laid.Height, words.H + 0.5f) << c.Name;
        EXPECT_LE(words.Y + words.H, bubble.Y + bubble.H) << c.Name;
    }
}

TEST_F(CompanionTest, PictureOfTheMascotTalking) {
    std::filesystem::create_directories(TAVREL_GALLERY_DIR);
    for (const char* lang : {"en", "fa"}) {
        Core::Loc::Lang = lang;
        UIX::Clear(root);
        // Added first, so that it lies behind the mascot and the bubble.
        UIX::Stretch(&UIX::Img(root, Art::White(), Theme::Bg, "Bg")->Owner());
        auto* column = UIX::Column(root, 0, Platform::Padding{16, 16, 120, 0});
        UIX::Stretch(&column->Owner());
        view = CompanionView::Create(&column->Owner(), 220);
        d.Frames(2);
        Companion::Say("morning_1", true);
        // By now the hop at the start of the line, 0.4 s long, is over, and the bubble is still
        // up.
        d.Seconds(0.5);
        std::string path = std::string(TAVREL_GALLERY_DIR) + "/companion-" + lang + ".png";
        EXPECT_TRUE(d.Screenshot(path)) << path;
    }
}

}  // namespace
}  // namespace Tavrel::UI
