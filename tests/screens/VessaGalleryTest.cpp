/*
 * Takes pictures of the streak tab in each of two languages, walking through it as a user would:
 * empty tab, running streak, calendar, editor, urge sheet and slip sheet. The steps share one app
 * and build on each other, so the slip is saved last, after the long streak has been pictured. It
 * checks that each element is found and each picture is written, not how it looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "VessaFixture.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {
namespace {

using Core::Loc;

// Pictures of the clean-streak tab, its editor and its two sheets, for looking at.
struct VessaGallery : VessaTest {
    void Shoot(const char* lang) {
        VessaScreen::_selected.reset();
        Look(lang);
        bool fa = std::string(lang) == "fa";
        // A failed ASSERT returns from the lambda alone, so the remaining pictures are still
        // attempted.
        auto shot = [&](const std::string& name) {
            ASSERT_TRUE(d.Screenshot(Picture("vessa-" + name + "-" + lang + ".png")));
        };
        shell->SwitchTab("vessa");
        Frames(40);
        shot("fresh");

        // Smoke-free for 400 days and some hours, after three slips the year before.
        std::int64_t start = now - 400 * kDay - (5 * 3600 + 12 * 60) * 1000;
        Store("quit", "q_smoke",
            std::string(R"({"title":")") + (fa ? "سیگار" : "Smoking") + R"(","icon":"cigarette-off","start":)" +
                std::to_string(start) + R"(,"costPerDay":)" + (fa ? "85000" : "7.5") + R"(,"currency":")" +
                (fa ? "تومان" : "$") + R"(","minutesPerDay":45,"goalDays":365,"discreet":false,"why":")" +
                (fa ? "برای نفس‌های عمیق و بچه‌هایم" : "For deep breaths and my kids") + R"(","order":0})");
        Store("quit", "q_sugar",
            std::string(R"({"title":")") + (fa ? "شیرینی" : "Sugar") + R"(","icon":"candy-off","color":"#FF6FA6","start":)" +
                std::to_string(now - 9 * kDay) + R"(,"order":1})");
        // The old slips fall 20, 51 and 82 days before the streak's start, at slightly different
        // times of day.
        for (int i = 0; i < 3; ++i)
            Store("slip", "s_old" + std::to_string(i),
                R"({"quitId":"q_smoke","trigger":"stress","at":)" + std::to_string(start - (20 + 31 * i) * kDay - i * 3600000) + "}");
        // Grants the bonuses a 400-day streak has already earned, so that no celebration covers
        // the pictures.
        App::Engine().CheckQuitMilestones();
        VessaScreen::_selected = "q_smoke";
        // The records went straight into the store and the selection into a static, so the tab is
        // redrawn by hand.
        shell->Top()->Redraw();
        Frames(60);
        shot("streak");
        // The calendar's heading is used only as something to scroll to; Reveal also taps it.
        ASSERT_TRUE(Reveal(*TextIn(shell->Top()->Root, Loc::T("q.calendar") + std::string(Loc::Sep()) +
                                                        Loc::MonthLabel(App::Today()))));
        Frames(10);
        shot("streak-calendar");

        ASSERT_TRUE(RevealText(Loc::T("edit")));
        Frames(40);
        shot("editor");
        d.Back();
        Frames(40);

        ASSERT_TRUE(RevealText(Loc::T("vessa.urge")));
        // Long enough for the breathing circle to be caught while it grows.
        d.Seconds(2.5);
        shot("urge");
        d.Back();
        Frames(40);

        ASSERT_TRUE(RevealText(Loc::T("q.reset")));
        Frames(40);
        shot("slip");
        ASSERT_TRUE(RevealText(Loc::T("q.resetSave")));
        Frames(20);
        shot("after-slip");
    }
};

TEST_F(VessaGallery, English) { Shoot("en"); }
TEST_F(VessaGallery, Persian) { Shoot("fa"); }

}  // namespace
}  // namespace Tavrel::UI
