#include "quillset/QuillFontReport.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Canvas.h"
#include "platform/Driver.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "platform/Raycaster.h"
#include "platform/Resources.h"
#include "quillset/QuillFontBytes.h"

using namespace Quillset;
using namespace Tavrel::Platform;

namespace {
int Count(const std::string& s, const std::string& part) {
    int n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}
}  // namespace

TEST(QuillFontReport, ASceneWithoutAQuillFontSaysSoAndNothingMore) {
    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Canvas>();
    auto* report = canvas->Add<QuillFontReport>();
    report->showOnScreen = false;
    std::string text = report->Compose();
    EXPECT_EQ(text.rfind("Quillset — report\nplatform      : desktop   screen 420x900\n"
                         "label         : NONE FOUND",
                         0),
              0u);
    EXPECT_EQ(text.find("VERDICT"), std::string::npos);
}

TEST(QuillFontReport, AJoiningFontWithBakedBytesIsReportedWorking) {
    QuillFontBytes::SetFolder(TAVREL_ASSETS_DIR);
    Resources resources(TAVREL_ASSETS_DIR);
    Driver d;
    Object* canvas = d.Scene().Create("Canvas");
    canvas->Add<Canvas>();
    Object* o = d.Scene().Create("Title", canvas);
    canvas->Add<Raycaster>();
    o->Add<Label>()->Value = "سلام";
    o->Add<QuillFont>()->SetFont(resources.Font("Tavrel/Fonts/Vazirmatn-Regular"));
    auto* report = canvas->Add<QuillFontReport>();
    d.Seconds(0.6);
    const std::string& text = report->Report();
    EXPECT_NE(text.find("label         : Title\n"), std::string::npos);
    EXPECT_NE(text.find("baked table   : present, 5 font(s)\n"), std::string::npos);
    EXPECT_NE(text.find("baked bytes   : found, 122,752 bytes\n"), std::string::npos);
    EXPECT_NE(text.find("joining rules : READ\n"), std::string::npos);
    // Nine code units, the space shown as a dot.
    EXPECT_NE(text.find("in            : 0634 0631 0648 0639 · 0628 0627 0632 06CC\n"), std::string::npos);
    // Visual order: yeh and zain isolated (nothing joins them on the left), alef final and beh
    // initial from the font's own glyphs; ain and waw isolated, reh final, sheen initial.
    EXPECT_NE(text.find("out           : 06CC 0632 FE8E FE91 · 0639 0648 FEAE FEB7\n"), std::string::npos);
    EXPECT_NE(text.find("where from    : - - gsub gsub · - - gsub gsub\n"), std::string::npos) << text;
    EXPECT_NE(text.find("VERDICT: joining is working"), std::string::npos);
    EXPECT_EQ(Count(text, "VERDICT"), 1);
    // Refresh builds it again; without a sample the label's own text is examined.
    report->sample.clear();
    ASSERT_TRUE(d.Tap("Canvas/QuillFontReport/Refresh"));
    EXPECT_NE(report->Report().find("in            : 0633 0644 0627 0645\n"), std::string::npos) << report->Report();
}
