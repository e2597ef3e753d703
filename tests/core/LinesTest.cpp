/*
 * Checks the built-in table of spoken lines through its two forms, the ordered list of ids and the
 * lookup by id. The size, a few fixed positions and sample entries pin the table, and a sweep over
 * the whole of it holds poses and faces to known names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Lines.h"

namespace Tavrel::Core {
namespace {

TEST(LinesTest, HoldsEveryLineOnceInTableOrder) {
    ASSERT_EQ(Lines::Order().size(), 66u);
    // A repeated id would take two places in Order but one entry in All, so the equal sizes rule
    // out duplicates.
    EXPECT_EQ(Lines::All().size(), 66u);  // no id twice
    EXPECT_EQ(Lines::Order().front(), "hello_first");
    // A position from the middle catches lines that were moved or swapped while the count and both
    // ends stayed the same.
    EXPECT_EQ(Lines::Order()[51], "morning_3");
    EXPECT_EQ(Lines::Order().back(), "todo_done");
}

TEST(LinesTest, GivesPoseAndFace) {
    struct Case {
        const char* id;
        const char* pose;
        const char* face;
    } cases[] = {
        {"hello_first", "hi1", "happy"},  {"welcome_back", "hi1", "happy"}, {"nag_1", "hip", "angry"},
        {"streak_lost", "down", "sad"},   {"morning_3", "hi2", "happy"},    {"focus_fail", "down", "sad"},
        {"undo", "idle", "surprised"},    {"todo_done", "cheer", "happy"},
    };
    for (const Case& c : cases) {
        const Line* line = Lines::Get(c.id);
        // Get gives a null pointer for an unknown id, so this has to stop the test before line is
        // dereferenced.
        ASSERT_NE(line, nullptr) << c.id;
        EXPECT_EQ(line->Id, c.id);
        EXPECT_EQ(line->Pose, c.pose) << c.id;
        EXPECT_EQ(line->Face, c.face) << c.id;
    }
}

TEST(LinesTest, UsesOnlyKnownPosesAndFaces) {
    const std::set<std::string> poses{"hi1", "hi2", "idle", "tilt", "cheer", "hip", "heart", "down"};
    const std::set<std::string> faces{"happy", "neutral", "relaxed", "surprised", "angry", "sad"};
    // A new line that uses another pose or face fails here until that name is added to the sets
    // above; the id in the message tells which line it was.
    for (const auto& [id, line] : Lines::All()) {
        EXPECT_TRUE(poses.count(line.Pose)) << id;
        EXPECT_TRUE(faces.count(line.Face)) << id;
    }
}

TEST(LinesTest, UnknownAndEmptyIdsGiveNothing) {
    EXPECT_EQ(Lines::Get("done_8"), nullptr);
    EXPECT_EQ(Lines::Get(""), nullptr);
    // Ids are case-sensitive: the capital D alone makes the lookup fail.
    EXPECT_EQ(Lines::Get("Done_1"), nullptr);
}

}  // namespace
}  // namespace Tavrel::Core
