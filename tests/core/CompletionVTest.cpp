/*
 * Checks how CompletionV reads and writes a completion's JSON data. The stored day is available
 * both as raw text and as a day number, and the state flags combine the status text with the
 * document's Deleted mark. The tests cover defaults, bad day keys, deleted documents and the exact
 * JSON the setters leave.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/CompletionV.h"
#include "core/Days.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(CompletionV, ReadsDefaults) {
    auto S = [](auto get) { return Show<CompletionV>(get); };
    // A missing status reads "done", and value and target read 1, so sparse data still describes a
    // finished task. Text is not checked on reading: the impossible day "2024-13-01" and the
    // status "odd" come back unchanged. Mood 9 also passes through, unlike the limited mood in
    // CheckinV.
    CheckReads<CompletionV>({
        {"taskId", S(&CompletionV::TaskId), R"("")", {{R"("t_1")", R"("t_1")"}}},
        {"day", S(&CompletionV::DayKey), R"("")", {{R"("2024-13-01")", R"("2024-13-01")"}}},
        {"at", S(&CompletionV::At), "0", {{"1717000000123", "1717000000123"}}},
        {"status", S(&CompletionV::Status), R"("done")",
         {{R"("skipped")", R"("skipped")"}, {R"("progress")", R"("progress")"}, {R"("odd")", R"("odd")"}}},
        {"value", S(&CompletionV::Value), "1", {{"0", "0"}, {"45", "45"}}},
        {"target", S(&CompletionV::Target), "1", {{"0", "0"}, {"30", "30"}}},
        {"xp", S(&CompletionV::Xp), "0", {{"40", "40"}}},
        {"coins", S(&CompletionV::Coins), "0", {{"4", "4"}}},
        {"crit", S(&CompletionV::Crit), "false", {{"true", "true"}}},
        {"photoId", S(&CompletionV::PhotoId), R"("")", {{R"("ph_1")", R"("ph_1")"}}},
        {"note", S(&CompletionV::Note), R"("")", {{R"("tired")", R"("tired")"}}},
        {"source", S(&CompletionV::Source), R"("app")", {{R"("focus")", R"("focus")"}}},
        {"mood", S(&CompletionV::Mood), "0", {{"9", "9"}}},
        {"mission", S(&CompletionV::Mission), "false", {{"true", "true"}}},
        {"title", S(&CompletionV::Title), R"("")", {{R"("Run")", R"("Run")"}}},
    });
}

// Day 0 is a real date, 1970-01-01, so bad input needs the separate value Days::Invalid. A month
// without its leading zero, a number in place of text and a missing key all give it.
TEST(CompletionV, DayReadsTheStoredKeyAsADayNumber) {
    struct Case {
        const char* data;
        std::int32_t day;
    } cases[] = {
        {R"({"day":"2024-05-01"})", Days::FromCivil(2024, 5, 1)},
        {R"({"day":"1970-01-01"})", 0},
        {R"({"day":"2024-13-01"})", Days::Invalid},
        {R"({"day":"2024-5-01"})", Days::Invalid},
        {R"({"day":20240501})", Days::Invalid},
        {R"({})", Days::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeFrom<CompletionV>(c.data).Day(), c.day) << c.data;
}

TEST(CompletionV, StateFlagsAreFalseForATombstone) {
    struct Case {
        const char* data;
        bool deleted, done, skipped, inProgress;
    } cases[] = {
        {R"({})", false, true, false, false},
        {R"({"status":"done"})", false, true, false, false},
        {R"({"status":"skipped"})", false, false, true, false},
        {R"({"status":"progress"})", false, false, false, true},
        {R"({"status":"Done"})", false, false, false, false},
        {R"({"status":"done"})", true, false, false, false},
        {R"({"status":"skipped"})", true, false, false, false},
        {R"({"status":"progress"})", true, false, false, false},
    };
    // Data without a status counts as done, but "Done" matches no flag because case matters. Once
    // Deleted is set, all three flags are false whatever the status says.
    for (const auto& c : cases) {
        auto doc = std::make_shared<Doc>("completion", "c_t_1_2024-05-01", Json::ParseObject(c.data));
        // The mark is a field of the document, not a key in its JSON, so the document is built by
        // hand here instead of through MakeFrom.
        doc->Deleted = c.deleted;
        CompletionV v(doc);
        EXPECT_EQ(v.Done(), c.done) << c.data << c.deleted;
        EXPECT_EQ(v.Skipped(), c.skipped) << c.data << c.deleted;
        EXPECT_EQ(v.InProgress(), c.inProgress) << c.data << c.deleted;
    }
}

TEST(CompletionV, SettersStoreTypedValues) {
    auto v = MakeFrom<CompletionV>("{}");
    v.SetTaskId("t_1");
    // Takes a day number but stores the text key "2024-05-01"; the last check of the test turns
    // that text back into the same number.
    v.SetDay(Days::FromCivil(2024, 5, 1));
    v.SetAt(1717000000123);
    v.SetStatus("skipped");
    v.SetValue(30);
    v.SetTarget(45);
    v.SetXp(20);
    v.SetCoins(2);
    v.SetCrit(true);
    v.SetPhotoId("ph_1");
    v.SetNote("n");
    v.SetSource("notification");
    v.SetMood(3);
    // False is also what a missing key reads as, yet the setter must still write it out.
    v.SetMission(false);
    v.SetTitle("Run");
    EXPECT_EQ(Written(v.Data()),
              R"({"taskId":"t_1","day":"2024-05-01","at":1717000000123,"status":"skipped","value":30,"target":45,)"
              R"("xp":20,"coins":2,"crit":true,"photoId":"ph_1","note":"n","source":"notification","mood":3,)"
              R"("mission":false,"title":"Run"})");
    EXPECT_EQ(v.Day(), Days::FromCivil(2024, 5, 1));
}
