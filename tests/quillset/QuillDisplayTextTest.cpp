/*
 * Turns text in reading order into what a renderer that only draws left to right can show: Arabic
 * letters are replaced by their joined presentation forms, and the result is put in visual order.
 * Markup tags come through intact, and Latin text passes unchanged unless direction 1 is asked
 * for.
 */
#include "quillset/QuillDisplayText.h"

#include <gtest/gtest.h>

using namespace Quillset;

TEST(QuillDisplayText, PreparesForALeftToRightRenderer) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int32_t direction;
        std::u16string display;
    } cases[] = {
        {"latin is left alone", u"Tavrel 1.2", -1, u"Tavrel 1.2"},
        {"latin with direction 1 is reordered", u"ab ", 1, u" ab"},
        {"persian is shaped and reordered", u"\u0628\u0628", -1, u"\uFE90\uFE91"},
        {"salaam", u"\u0633\u0644\u0627\u0645", -1, u"\uFEE1\uFEFC\uFEB3"},
        {"tags are kept", u"<b>\u0628\u0628</b> 3", -1, u"3 <b>\uFE90\uFE91</b>"},
        {"left to right forced", u"\u0628\u0628 ab", 0, u"\uFE90\uFE91 ab"},
        {"any other direction is automatic", u"\u0628\u0628 ab", 5, u"ab \uFE90\uFE91"},
        {"a non-joiner alone is still prepared", u"a\u200Cb", -1, u"ab"},
        {"empty", u"", 1, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillDisplayText::Prepare(c.text, c.direction), c.display) << c.name;
    // Without a direction argument, a beh with no neighbours takes its isolated form.
    EXPECT_EQ(QuillDisplayText::Prepare(u"\u0628"), u"\uFE8F");
}
