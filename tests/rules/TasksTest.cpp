/*
 * Checks how tasks are read back from the store: lookup by id finds an archived task but not a
 * deleted or unknown one, and the ordered list goes by order, then creation time, leaving archived
 * tasks out unless asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTestUtil.h"
#include "rules/Tasks.h"

using namespace Tavrel::Core;
using namespace RulesTest;

TEST(Tasks, GetAndInOrder) {
    TestStore s;
    auto put = [&](const char* id, const char* json, std::int64_t createdAt) {
        auto doc = std::make_shared<Doc>(Kinds::Task, id, Json::ParseObject(json));
        doc->CreatedAt = createdAt;
        s.db.Put(doc, s.now++);
    };
    // The two tasks of order 1 are stored newest first; the expected lists still put early ahead,
    // following CreatedAt 100 before 500.
    put("late", R"({"order":1})", 500);
    put("early", R"({"order":1})", 100);
    put("first", R"({"order":0.5})", 900);
    put("shelved", R"({"order":0,"archived":true})", 50);
    put("gone", R"({"order":0})", 50);
    s.Delete(Kinds::Task, "gone");

    EXPECT_TRUE(Tasks::Get(s.db, "shelved"));
    EXPECT_FALSE(Tasks::Get(s.db, "gone"));
    EXPECT_FALSE(Tasks::Get(s.db, "nothing"));
    auto ids = [&](bool archived) {
        std::vector<std::string> out;
        for (const TaskV& t : Tasks::InOrder(s.db, archived)) out.push_back(t.Id());
        return out;
    };
    EXPECT_EQ(ids(false), (std::vector<std::string>{"first", "early", "late"}));
    EXPECT_EQ(ids(true), (std::vector<std::string>{"shelved", "first", "early", "late"}));
}
