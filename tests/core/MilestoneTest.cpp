/*
 * Covers the milestone view, a thin wrapper whose getters and setters work on the JSON map M.
 * Reads are checked with the key absent and with stored values, writes by the text of the map
 * afterwards.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/Milestone.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(Milestone, ReadsDefaults) {
    // A generic lambda, since the getters return different types and Show has to be instantiated
    // for each of them.
    auto S = [](auto get) { return Show<Milestone>(get); };
    CheckReads<Milestone>({
        {"id", S(&Milestone::Id), R"("")", {{R"("m_1")", R"("m_1")"}}},
        {"title", S(&Milestone::Title), R"("")", {{R"("Chapter 1")", R"("Chapter 1")"}}},
        {"done", S(&Milestone::Done), "false", {{"true", "true"}, {"1", "true"}}},
        {"doneAt", S(&Milestone::DoneAt), "0", {{"1717000000123", "1717000000123"}, {R"("12")", "12"}}},
    });
}

TEST(Milestone, SettersAndFactory) {
    Milestone m;
    m.SetDoneAt(1717000000123);
    m.SetDone(true);
    m.SetTitle(" T ");
    m.SetId("m_x");
    // The keys come out in the order the setters ran, not in a fixed one, and the title keeps its
    // blanks.
    EXPECT_EQ(Written(m.M), R"({"doneAt":1717000000123,"done":true,"title":" T ","id":"m_x"})");

    // The id is generated, so it is replaced by ID before comparing. Create leaves doneAt out;
    // reading it then gives the default 0.
    EXPECT_EQ(WithoutId(Milestone::Create("Read a book").M, "m"), R"({"id":"ID","title":"Read a book","done":false})");
}
