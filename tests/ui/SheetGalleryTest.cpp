/*
 * Opens eight sheets and pickers one at a time over the today tab and saves a picture of each,
 * first in English and then in Persian. Each pass also saves the home with two toasts and a pushed
 * screen, so a full run leaves twenty files. The language is a global that must be set before a
 * screen or sheet is built. The test checks that the files get written; how they look is left to
 * the eye.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Days.h"
#include "ShellFixture.h"
#include "ui/Modal.h"
#include "ui/Toast.h"

namespace Tavrel::UI {
namespace {

using namespace Platform;

// Pictures of every dialog over the today tab, in English and in Persian, for looking at.
// On the host, whose clock gives the date picker its today.
struct SheetGallery : HostedShellTest {};

TEST_F(SheetGallery, GalleryOfSheetsAndPickers) {
    struct Shot {
        const char* Name;
        std::function<ModalPtr(bool fa)> Open;
    };
    auto w = [](bool fa, const char* en, const char* persian) { return std::string(fa ? persian : en); };
    // Holds openers, not open sheets: the table is filled once, and each sheet is built when its
    // turn comes, after the pass has set its language.
    const Shot shots[] = {
        {"confirm", [&](bool fa) {
             return Modal::Confirm(w(fa, "Delete this task?", "این کار حذف شود؟"),
                                   w(fa, "Its history goes with it.", "سابقه‌اش هم پاک می‌شود."),
                                   w(fa, "Delete", "حذف"), nullptr, true);
         }},
        {"choose", [&](bool fa) {
             return Modal::Choose(w(fa, "Repeat", "تکرار"),
                                  {w(fa, "Every day", "هر روز"), w(fa, "Some weekdays", "چند روز هفته"),
                                   w(fa, "Once", "یک بار")},
                                  1, nullptr, std::vector<std::string>{"sun", "calendar", "circle"},
                                  std::vector<std::string>{w(fa, "From today on", "از امروز به بعد")});
         }},
        {"icon", [&](bool fa) { return Modal::PickIcon(w(fa, "Icon", "نماد"), Art::TaskIcons[3], Theme::Violet, nullptr); }},
        {"colour", [&](bool fa) { return Modal::PickColor(w(fa, "Colour", "رنگ"), "#5fd0ff", nullptr); }},
        {"number", [&](bool fa) {
             return Modal::PickNumber(w(fa, "Minutes", "دقیقه"), 25, 5, 120, 5,
                                      [](int v) { return Core::Loc::Num(v); }, nullptr);
         }},
        {"time", [&](bool fa) { return Modal::PickTime(w(fa, "Reminder time", "ساعت یادآوری"), 615, nullptr); }},
        {"date", [&](bool fa) {
             return Modal::PickDate(w(fa, "Due date", "موعد"), Core::Days::Parse("2024-03-20"), nullptr, true,
                                    Core::Days::Parse("2024-03-12"));
         }},
        {"sound", [&](bool fa) { return Modal::PickSound(w(fa, "Sound", "صدا"), "tav_bell", false, nullptr); }},
    };
    // Replaces the fixture's 2026 start. The host reads this variable through its clock callback,
    // so the picker's two dates, the 12th and the 20th, fall on either side of today.
    now = 1710504000000;  // 2024-03-15 12:00 UTC
    for (bool fa : {false, true}) {
        Core::Loc::Lang = fa ? "fa" : "en";
        shell->ShowHome();
        Toast::Show(w(fa, "Task done: Read ten pages", "انجام شد: ده صفحه بخوان"), "check", Theme::Ok);
        Toast::Show(w(fa, "+12 XP", "+۱۲ تجربه"));
        d.Frames(30);
        ASSERT_TRUE(d.Screenshot(Picture(std::string("shell-home") + (fa ? "-fa" : "-en") + ".png")));
        shell->Push(std::make_unique<Probe>("Detail", false));
        // 30 frames at 100 a second make 0.3 s, longer than the 0.22 s slide, so the screen is
        // pictured at rest.
        d.Frames(30);
        ASSERT_TRUE(d.Screenshot(Picture(std::string("shell-pushed") + (fa ? "-fa" : "-en") + ".png")));
        shell->ShowHome();
        for (const auto& s : shots) {
            SCOPED_TRACE(s.Name);
            ModalPtr m = s.Open(fa);
            d.Frames(40);
            std::string file = Picture(std::string("sheet-") + s.Name + (fa ? "-fa" : "-en") + ".png");
            ASSERT_TRUE(d.Screenshot(file));
            EXPECT_TRUE(std::filesystem::exists(file));
            // Without this the sheet would still lie under the next one in its picture.
            m->Close();
            d.Frames(1);
        }
    }
}

}  // namespace
}  // namespace Tavrel::UI
