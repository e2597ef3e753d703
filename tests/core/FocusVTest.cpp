/*
 * Checks how FocusV reads and writes the data map of a focus document. Getters fill in defaults,
 * hold the minutes within 1 to 240 and replace an unknown status, while setters store what they
 * are given, so the stored value and the one read back can differ. Done and Failed also depend on
 * the document's deleted flag.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/FocusV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(FocusV, ReadsDefaultsBoundsAndAllowedValues) {
    auto S = [](auto get) { return Show<FocusV>(get); };
    // A row gives the key, its getter, the JSON expected by default, and pairs of stored and read
    // JSON: minutes stored as 0 read 1, and 300 reads 240. Status matches by exact case, so "Done"
    // falls back to "running".
    CheckReads<FocusV>({
        {"startedAt", S(&FocusV::StartedAt), "0", {{"1717000000123", "1717000000123"}}},
        {"endedAt", S(&FocusV::EndedAt), "0", {{"1717001500123", "1717001500123"}}},
        {"minutes", S(&FocusV::Minutes), "25", {{"0", "1"}, {"300", "240"}, {"1", "1"}, {"240", "240"}, {"50", "50"}}},
        {"status", S(&FocusV::Status), R"("running")",
         {{R"("done")", R"("done")"}, {R"("failed")", R"("failed")"}, {R"("Done")", R"("running")"},
          {R"("paused")", R"("running")"}}},
        {"building", S(&FocusV::Building), R"("house")", {{R"("tower")", R"("tower")"}}},
        {"taskId", S(&FocusV::TaskId), R"("")", {{R"("t_1")", R"("t_1")"}}},
        {"label", S(&FocusV::Label), R"("")", {{R"("Study")", R"("Study")"}}},
        {"seed", S(&FocusV::Seed), "0", {{"999999", "999999"}}},
        {"day", S(&FocusV::DayKey), R"("")", {{R"("2024-05-01")", R"("2024-05-01")"}}},
        {"xp", S(&FocusV::Xp), "0", {{"30", "30"}}},
        {"coins", S(&FocusV::Coins), "0", {{"3", "3"}}},
        {"room", S(&FocusV::Room), R"("")", {{R"("r1")", R"("r1")"}}},
    });
}

TEST(FocusV, DoneAndFailedAreFalseForATombstone) {
    // The deleted flag wins over the status: a deleted document with "done" is neither done nor
    // failed.
    struct Case {
        const char* status;
        bool deleted, done, failed;
    } cases[] = {
        {"done", false, true, false},    {"failed", false, false, true}, {"running", false, false, false},
        {"Failed", false, false, false}, {"done", true, false, false},   {"failed", true, false, false},
    };
    for (const auto& c : cases) {
        // The document starts from null data, and the Set that follows must still have a map to
        // store into.
        auto doc = std::make_shared<Doc>("focus", "f_1", nullptr);
        doc->Set("status", c.status);
        doc->Deleted = c.deleted;
        FocusV f(doc);
        EXPECT_EQ(f.Done(), c.done) << c.status << c.deleted;
        EXPECT_EQ(f.Failed(), c.failed) << c.status << c.deleted;
    }
    EXPECT_EQ(FocusStatus::Running, "running");
    EXPECT_EQ(FocusStatus::Done, "done");
    EXPECT_EQ(FocusStatus::Failed, "failed");
}

TEST(FocusV, SettersStoreTypedValuesUnclamped) {
    auto f = MakeFrom<FocusV>("{}");
    f.SetStartedAt(1);
    f.SetEndedAt(2);
    f.SetMinutes(300);
    f.SetStatus("failed");
    f.SetBuilding("tower");
    f.SetTaskId("t_1");
    f.SetLabel("l");
    f.SetSeed(42);
    f.SetDayKey("2024-05-01");
    f.SetXp(0);
    f.SetCoins(0);
    f.SetRoom("r");
    // Members appear in the order of the setter calls above, so reordering those calls changes
    // this text. Zeros are stored too, not left out.
    EXPECT_EQ(Written(f.Data()),
              R"({"startedAt":1,"endedAt":2,"minutes":300,"status":"failed","building":"tower","taskId":"t_1",)"
              R"("label":"l","seed":42,"day":"2024-05-01","xp":0,"coins":0,"room":"r"})");
    // The limit applies on reading: 300 stays in the data and 240 comes out.
    EXPECT_EQ(f.Minutes(), 240);
}
