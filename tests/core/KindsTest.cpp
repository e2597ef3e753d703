/*
 * Pins the list of record kinds by content and position, and checks that the lookup takes those
 * exact names but turns down near misses such as another case, a plural or an added blank.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Kinds.h"

using namespace Tavrel::Core;

namespace {

TEST(Kinds, AllInStoreOrder) {
    const char* expected[] = {"task",   "completion", "photo", "alarm", "goal",  "slip",     "urge", "checkin",
                              "reward", "redeem",     "bonus", "badge", "freeze", "settings", "quit", "focus"};
    // Fatal on purpose: with a longer list the loop below would read past the end of expected.
    ASSERT_EQ(Kinds::All.size(), std::size(expected));
    for (std::size_t i = 0; i < Kinds::All.size(); ++i) {
        EXPECT_EQ(Kinds::All[i], expected[i]);
        EXPECT_TRUE(Kinds::IsKnown(expected[i]));
    }
}

TEST(Kinds, UnknownKinds) {
    for (const char* kind : {"", "tasks", "Task", "TASK", " task", "task ", "setting", "log"})
        EXPECT_FALSE(Kinds::IsKnown(kind)) << '"' << kind << '"';
    // The explicit length 5 keeps the trailing NUL in the string. A lookup that compared C strings
    // would stop at that byte and take this for "task".
    EXPECT_FALSE(Kinds::IsKnown(std::string("task\0", 5)));
}

}  // namespace
