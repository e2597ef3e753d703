#include "quillset/QuillMesh.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillset;

namespace {

// Visual order, left to right, of a fragment laid alone: Persian numbers with signs or a percent
// sign come out as they do inside a Persian sentence, Latin numbers and letters as before.
TEST(QuillMeshNumberTest, PersianNumbersAloneReadAsInASentence) {
    struct Case {
        const char* name;
        std::u16string text, shown;
    };
    const Case cases[] = {
        {"percent", u"\u06F7\u06F0\u066A", u"\u066A\u06F7\u06F0"},
        {"signed percent", u"+\u06F0\u066A", u"\u066A\u06F0+"},
        {"minus", u"\u2212\u06F1\u06F2", u"\u06F1\u06F2\u2212"},
        {"digits alone", u"\u06F1\u06F2\u06F3", u"\u06F1\u06F2\u06F3"},
        {"done of total", u"\u06F0/\u06F3", u"\u06F0/\u06F3"},
        {"time", u"\u06F0\u06F6:\u06F3\u06F0", u"\u06F0\u06F6:\u06F3\u06F0"},
        {"Latin percent", u"+0%", u"+0%"},
        {"Latin word", u"70% done", u"70% done"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuillMesh::Prepare(c.text), c.shown) << c.name;
    // Inside a sentence nothing changes: the percent sign already stands on the number's left
    // (the lone alef in its isolated form).
    EXPECT_EQ(QuillMesh::Prepare(u"\u0627 \u06F3\u066A"), u"\u066A\u06F3 \uFE8D");
}

}  // namespace
