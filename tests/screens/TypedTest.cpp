#include "ui/screens/Typed.h"

#include <gtest/gtest.h>

namespace Tavrel::UI {
namespace {

TEST(TypedTest, TrimsWhiteSpaceOfEveryKindAtTheEndsOnly) {
    struct Case {
        const char* In;
        const char* Trimmed;
        const char* Key;
    };
    const Case cases[] = {
        {"  Read \t\n", "Read", "read"},
        {"\u00A0Read Books\u3000", "Read Books", "read books"},
        {"   ", "", ""},
        {"", "", ""},
        {" کتاب خواندن ", "کتاب خواندن", "کتاب خواندن"},
        {"ＲＥＡＤ", "ＲＥＡＤ", "ＲＥＡＤ"},  // only Latin capitals are folded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(Typed::Trim(c.In), c.Trimmed);
        EXPECT_EQ(Typed::Key(c.In), c.Key);
    }
}

}  // namespace
}  // namespace Tavrel::UI
