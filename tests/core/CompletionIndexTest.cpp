#include "core/CompletionIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Days.h"
#include "core/Db.h"
#include "core/Doc.h"
#include "core/Json.h"
#include "core/Kinds.h"

namespace Tavrel::Core {
namespace {

using Status = CompletionIndex::Status;

class CompletionIndexTest : public ::testing::Test {
protected:
    Db db;
    std::int64_t stamp = 100;
    const std::int32_t may1 = Days::Parse("2024-05-01");

    DocPtr Put(const std::string& id, const std::string& json) {
        auto doc = std::make_shared<Doc>(Kinds::Completion, id, Json::ParseObject(json));
        db.Put(doc, ++stamp);
        return doc;
    }
    Status On(const std::string& task, std::int32_t day) {
        const CompletionIndex& ix = db.Completions();
        return ix.StatusOn(ix.TaskNumber(task), day);
    }
    // The days of the task's listed completions, in list order.
    std::vector<std::int32_t> DaysOf(const std::string& task) {
        const CompletionIndex& ix = db.Completions();
        std::vector<std::int32_t> days;
        for (std::uint32_t at : ix.OfTask(ix.TaskNumber(task))) days.push_back(ix.Entries()[at].Day);
        return days;
    }
};

// The status of a task's day comes from the id, as Db::CompletionFor finds it; the task's list
// from the "taskId" and "day" keys, as Db::CompletionsOf gives it.
TEST_F(CompletionIndexTest, StatusByIdListsByData) {
    Put("c_t_1_2024-05-03", R"({"taskId":"t_1","day":"2024-05-03","status":"skipped"})");
    Put("c_t_1_2024-05-01", R"({"taskId":"t_1","day":"2024-05-01"})");  // no status reads "done"
    Put("c_t_1_2024-05-02", R"({"taskId":"t_2","day":"2024-04-30","status":"later"})");
    EXPECT_EQ(On("t_1", may1), Status::Done);
    EXPECT_EQ(On("t_1", may1 + 1), Status::Other);
    EXPECT_EQ(On("t_1", may1 + 2), Status::Skipped);
    EXPECT_EQ(On("t_1", may1 + 3), Status::None);
    EXPECT_EQ(On("t_2", may1 - 1), Status::None);
    EXPECT_EQ(DaysOf("t_1"), (std::vector<std::int32_t>{may1, may1 + 2}));
    EXPECT_EQ(DaysOf("t_2"), (std::vector<std::int32_t>{may1 - 1}));
}

TEST_F(CompletionIndexTest, FollowsEveryWayARecordChanges) {
    Put("c_t_1_2024-05-01", R"({"taskId":"t_1","day":"2024-05-01","xp":"12","coins":3.5,"photoId":""})");
    const CompletionIndex::Entry& e = db.Completions().Entries()[0];
    EXPECT_EQ(e.Xp, 12);
    EXPECT_EQ(e.Coins, 4);  // halves to even, as J::Int reads
    EXPECT_FALSE(e.Photo);

    db.Delete(Kinds::Completion, "c_t_1_2024-05-01", ++stamp);
    EXPECT_EQ(On("t_1", may1), Status::None);
    EXPECT_TRUE(DaysOf("t_1").empty());
    EXPECT_FALSE(db.Completions().Entries()[0].Live());

    // A remote copy revives it on another day of its list.
    auto remote = std::make_shared<Doc>(Kinds::Completion, "c_t_1_2024-05-01",
                                        Json::ParseObject(R"({"taskId":"t_1","day":"2024-06-09","status":"progress"})"));
    remote->UpdatedAt = stamp + 5;
    ASSERT_TRUE(db.ApplyRemote(remote));
    EXPECT_EQ(On("t_1", may1), Status::Progress);
    EXPECT_EQ(DaysOf("t_1"), (std::vector<std::int32_t>{Days::Parse("2024-06-09")}));

    // An older copy loaded from the files loses; a newer one wins.
    auto older = std::make_shared<Doc>(Kinds::Completion, "c_t_1_2024-05-01",
                                       Json::ParseObject(R"({"taskId":"t_1","day":"2024-05-01"})"));
    older->UpdatedAt = 1;
    db.Load(older);
    EXPECT_EQ(On("t_1", may1), Status::Progress);
    older->UpdatedAt = stamp + 9;
    db.Load(older);
    EXPECT_EQ(On("t_1", may1), Status::Done);

    db.Clear();
    EXPECT_TRUE(db.Completions().Entries().empty());
    EXPECT_EQ(db.Completions().TaskNumber("t_1"), CompletionIndex::NoTask);
    db.Load(older);
    EXPECT_EQ(On("t_1", may1), Status::Done);
}

// Ids that name no task and day, task ids holding "_", and far days.
TEST_F(CompletionIndexTest, ReadsIdsAsIdsCompletionWritesThem) {
    Put("c_a_b_2024-05-01", R"({"status":"skipped"})");
    Put("c_t_1_10000-01-01", "{}");
    Put("c_t_1_2024-5-01", "{}");
    Put("x_t_1_2024-05-02", "{}");
    EXPECT_EQ(On("a_b", may1), Status::Skipped);
    EXPECT_EQ(On("t_1", Days::OfKey("10000-01-01")), Status::Done);
    EXPECT_EQ(On("t_1", may1), Status::None);
    EXPECT_EQ(On("t_1", may1 + 1), Status::None);
    // A completion without "taskId" is summed but listed under no task.
    EXPECT_EQ(db.Completions().Entries().size(), 4u);
    EXPECT_EQ(db.Completions().Entries()[0].Task, CompletionIndex::NoTask);

    std::vector<Status> range(5);
    db.Completions().StatusRange(db.Completions().TaskNumber("a_b"), may1 - 2, range.size(), range.data());
    EXPECT_EQ(range, (std::vector<Status>{Status::None, Status::None, Status::Skipped, Status::None, Status::None}));
}

// A task's completion list from the store follows the index through every kind of write: any day
// (a bad day key included), by "taskId" alone, in the order stored, a rewritten record moving to
// the end, and nothing of a tombstone.
TEST_F(CompletionIndexTest, TaskListsFollowEveryWriteInStoredOrder) {
    auto ids = [this](const std::string& task) {
        std::vector<std::string> out;
        for (const DocPtr& d : db.CompletionsOf(task)) out.push_back(d->Id);
        return out;
    };
    Put("c_t_1_2024-05-02", R"({"taskId":"t_1","day":"2024-05-02"})");
    Put("c_t_1_2024-05-01", R"({"taskId":"t_1","day":"2024-05-01"})");
    Put("c_t_1_2024-05-03", R"({"taskId":"t_1","day":"soon"})");
    Put("c_t_2_2024-05-01", R"({"taskId":"t_2","day":"2024-05-01"})");
    const Db::DocList& held = db.CompletionsOf("t_1");
    EXPECT_EQ(ids("t_1"), (std::vector<std::string>{"c_t_1_2024-05-02", "c_t_1_2024-05-01", "c_t_1_2024-05-03"}));

    Put("c_t_1_2024-05-02", R"({"taskId":"t_1","day":"2024-05-02","value":2})");  // rewritten: to the end
    Put("c_t_2_2024-05-01", R"({"taskId":"t_1","day":"2024-05-01"})");            // now names t_1
    db.Delete(Kinds::Completion, "c_t_1_2024-05-01", ++stamp);
    EXPECT_EQ(ids("t_1"), (std::vector<std::string>{"c_t_1_2024-05-03", "c_t_1_2024-05-02", "c_t_2_2024-05-01"}));
    EXPECT_TRUE(ids("t_2").empty());
    EXPECT_EQ(&db.CompletionsOf("t_1"), &held);  // the same list, brought up to date
    EXPECT_EQ(db.CompletionsOf("t_1").back(), db.Get(Kinds::Completion, "c_t_2_2024-05-01"));

    // A remote copy and a newer loaded copy move theirs to the end as well; an older one does not.
    auto remote = std::make_shared<Doc>(Kinds::Completion, "c_t_1_2024-05-03",
                                        Json::ParseObject(R"({"taskId":"t_1","day":"2024-05-03"})"));
    remote->UpdatedAt = stamp + 5;
    ASSERT_TRUE(db.ApplyRemote(remote));
    auto older = std::make_shared<Doc>(Kinds::Completion, "c_t_1_2024-05-02",
                                       Json::ParseObject(R"({"taskId":"t_1","day":"2024-05-02"})"));
    older->UpdatedAt = 1;
    db.Load(older);
    EXPECT_EQ(ids("t_1"), (std::vector<std::string>{"c_t_1_2024-05-02", "c_t_2_2024-05-01", "c_t_1_2024-05-03"}));
    auto revived = std::make_shared<Doc>(Kinds::Completion, "c_t_1_2024-05-01",
                                         Json::ParseObject(R"({"taskId":"t_1","day":"2024-05-01"})"));
    revived->UpdatedAt = stamp + 50;
    db.Load(revived);
    EXPECT_EQ(ids("t_1"), (std::vector<std::string>{"c_t_1_2024-05-02", "c_t_2_2024-05-01", "c_t_1_2024-05-03",
                                                    "c_t_1_2024-05-01"}));
}

}  // namespace
}  // namespace Tavrel::Core
