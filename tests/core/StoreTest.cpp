/*
 * Drives Store against real files in a temporary folder and checks what lands on the disk, what a
 * later start reads back, and how damaged, missing or unreadable files are handled. Changes go
 * into a Db or the log, Save writes the files they touch, and a new Store with an empty Db over
 * the same folder loads them again. The Db tracks unsaved partitions and unsynced keys, while the
 * Store holds the cursor, the outbox and the log months, so the tests look at both. A directory
 * placed under a file's name stands for a file that cannot be read or replaced.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "core/ArgumentOutOfRange.h"
#include "core/Db.h"
#include "core/Json.h"
#include "core/Kinds.h"
#include "core/LogEntry.h"
#include "core/Store.h"

using namespace Tavrel::Core;
using namespace StoreTest;

namespace {

constexpr std::int64_t kNow = 1717200000000;  // 2024-06-01T00:00:00Z

// The clock supplies the stamp in quarantine names and in exportedAt, so a constant one lets the
// tests spell out whole file names and JSON texts.
Store::NowFn FixedNow() {
    return [] { return kNow; };
}

// Day stays at June 1 whatever the stamp is. Month files are chosen by At, so an entry stamped
// kNow - 1 goes to the May file although its day says June.
LogEntry Entry(std::string id, std::int64_t at, std::string type = "task.done") {
    LogEntry e;
    e.Id = std::move(id);
    e.At = at;
    e.Type = std::move(type);
    e.Day = "2024-06-01";
    e.Data = Json::ParseObject(R"({"n":1})");
    return e;
}

std::vector<std::string> LogIds(const std::vector<LogEntry>& logs) {
    std::vector<std::string> ids;
    for (const auto& e : logs) ids.push_back(e.Id);
    return ids;
}

// Looks each wanted record up by kind and id, so the order of the two databases does not matter.
// Comparing the totals afterwards catches extra records in got, which the first loop cannot
// notice. Data is compared as written JSON, so a change in key order fails too.
void ExpectSameDocs(const Db& want, const Db& got) {
    std::size_t n = 0;
    for (const auto& d : want.Everything()) {
        ++n;
        SCOPED_TRACE(d->Kind + "/" + d->Id);
        DocPtr g = got.Get(d->Kind, d->Id);
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(g);
        EXPECT_EQ(g->UpdatedAt, d->UpdatedAt);
        EXPECT_EQ(g->CreatedAt, d->CreatedAt);
        EXPECT_EQ(g->Deleted, d->Deleted);
        EXPECT_EQ(Json::Write(Json(g->Data)), Json::Write(Json(d->Data)));
    }
    std::size_t m = 0;
    // Counts by walking the range; the cast to void keeps the unused loop variable from raising a
    // warning.
    for (const auto& d : got.Everything()) (void)d, ++m;
    EXPECT_EQ(m, n);
}

class StoreFiles : public TempFolder {};

TEST_F(StoreFiles, SaveThenLoadGivesEveryDocumentBack) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_run", R"({"title":"دویدن","order":1.5,"schedule":{"kind":"weekdays","days":[1,3,5]}})"),
           1000);
    db.Put(MakeDoc("task", "t_read", R"({"title":"Read","archived":true})"), 1001);
    db.Put(Completion("t_run", "2024-05-31"), 2000);
    db.Put(Completion("t_run", "2024-06-01"), 2001);
    db.Put(Completion("t_read", "2023-12-31"), 2002);
    // A day without a month in it sends the completion to the "misc" partition, while the others
    // are split by the month of their day.
    db.Put(Completion("t_read", "bad"), 2003);
    db.Delete("completion", "c_t_run_2024-05-31", 3000);
    db.Put(MakeDoc("settings", "settings", R"({"lang":"en","dayStart":4})"), 4000);
    db.Put(MakeDoc("focus", "f_abc", R"({"status":"done","minutes":25})"), 5000);
    // The stamp names the version being confirmed, here the 1001 that t_read was put with, and its
    // key then leaves Unsynced.
    db.MarkSynced("task", "t_read", 1001);
    // Cursor is a plain field, so the store has to be told about the change through MarkMetaDirty.
    store.Cursor = 123456;
    store.MarkMetaDirty();
    // One millisecond before June begins in UTC, so the two entries end up in different month
    // files, while the outbox holds both in append order.
    store.AppendLog(Entry("l_a", kNow - 1));
    store.AppendLog(Entry("l_b", kNow));
    ASSERT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save()) << store.LastError;
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.LastError, "");
    EXPECT_EQ(Names(root_), (std::set<std::string>{
                                "docs-task.json", "docs-completion-2024-05.json", "docs-completion-2024-06.json",
                                "docs-completion-2023-12.json", "docs-completion-misc.json", "docs-settings.json",
                                "docs-focus.json", "meta.json", "outbox.json", "log-2024-05.json", "log-2024-06.json"}));

    Db fresh;
    Store again(root_, fresh, FixedNow());
    // Two tasks, four completions, the settings and one focus record make eight. The deleted
    // completion is among them, because a tombstone is stored and loaded like any other record.
    EXPECT_EQ(again.LoadAll(), 8);
    EXPECT_EQ(again.LastError, "");
    ExpectSameDocs(db, fresh);
    EXPECT_EQ(again.Cursor, 123456);
    EXPECT_EQ(fresh.Unsynced, db.Unsynced);
    EXPECT_EQ(fresh.Unsynced.count("task/t_read"), 0u);
    std::vector<std::string> outbox;
    for (const auto& e : again.Outbox) outbox.push_back(e.Id);
    EXPECT_EQ(outbox, (std::vector<std::string>{"l_a", "l_b"}));
    EXPECT_TRUE(fresh.UnsavedPartitions.empty());
    // Loading is not an edit: the version stays at 0 and no partition is marked unsaved, or every
    // start would rewrite the files it had just read.
    EXPECT_EQ(fresh.Version(), 0);
    EXPECT_FALSE(again.Dirty());
    EXPECT_EQ(fresh.CompletionsOf("t_run").size(), 1u);  // the indexes are rebuilt, tombstones left out
}

TEST_F(StoreFiles, FileFormsAreCompactJson) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("goal", "g_1", R"({"title":"Read"})"), 1000);
    db.Put(MakeDoc("goal", "g_2"), 1001);
    db.Delete("goal", "g_2", 1002);
    store.Cursor = 5;
    store.MarkMetaDirty();
    LogEntry e = Entry("l_1", kNow, "app.open");
    e.Data = Json::ParseObject(R"({"version":"1.2.0"})");
    store.AppendLog(e);
    ASSERT_TRUE(store.Save()) << store.LastError;

    // The partition file and the export hold the same record text in different wrappers. For g_2
    // the delete moves updatedAt from 1001 to 1002, leaves createdAt at 1001 and keeps the record
    // in the file with its deleted flag set.
    const std::string docs =
        R"({"kind":"goal","id":"g_1","updatedAt":1000,"createdAt":1000,"deleted":false,"data":{"title":"Read"}},)"
        R"({"kind":"goal","id":"g_2","updatedAt":1002,"createdAt":1001,"deleted":true,"data":{}})";
    EXPECT_EQ(ReadText(root_ / "docs-goal.json"), R"({"v":1,"partition":"goal","docs":[)" + docs + "]}");
    std::string meta = ReadText(root_ / "meta.json");
    // The keys come out of an unordered set, so both orders are right.
    EXPECT_TRUE(meta == R"({"v":1,"cursor":5,"unsynced":["goal/g_1","goal/g_2"]})" ||
                meta == R"({"v":1,"cursor":5,"unsynced":["goal/g_2","goal/g_1"]})")
        << meta;
    const std::string logs =
        R"({"v":1,"logs":[{"id":"l_1","at":1717200000000,"type":"app.open","day":"2024-06-01","data":{"version":"1.2.0"}}]})";
    // Until an entry is acknowledged, the outbox and its month file both hold it, in the same
    // form.
    EXPECT_EQ(ReadText(root_ / "outbox.json"), logs);
    EXPECT_EQ(ReadText(root_ / "log-2024-06.json"), logs);
    EXPECT_EQ(store.ExportJson(), R"({"format":"tavrel-export-1","exportedAt":1717200000000,"docs":[)" + docs + "]}");
}

TEST_F(StoreFiles, OnlyChangedFilesAreRewritten) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_1"), 1);
    db.Put(Completion("t_1", "2024-05-01"), 2);
    db.Put(Completion("t_1", "2024-06-01"), 3);
    store.AppendLog(Entry("l_1", kNow));
    ASSERT_TRUE(store.Save());
    // Save renames a new file over the old one, so a different inode number shows that a file was
    // rewritten even if its text were the same.
    std::map<std::string, std::uint64_t> before;
    for (const auto& name : Names(root_)) before[name] = Inode(root_ / name);

    // The stored record is copied before it is changed. Putting the copy with the later stamp is
    // what marks its partition as unsaved.
    auto edit = db.Get("completion", "c_t_1_2024-05-01")->Copy();
    edit->Set("value", 2);
    db.Put(edit, 10);
    ASSERT_TRUE(store.Save());
    for (const auto& [name, inode] : before) {
        SCOPED_TRACE(name);
        // The edit belongs to the May partition. meta.json is rewritten with it although the
        // record's key was already in the unsynced list; the June partition, the task file, the
        // outbox and the log keep their inodes.
        bool rewritten = name == "docs-completion-2024-05.json" || name == "meta.json";
        EXPECT_EQ(Inode(root_ / name) != inode, rewritten);
    }
    EXPECT_EQ(Names(root_).size(), before.size());  // no ".tmp" left behind

    std::uint64_t meta = Inode(root_ / "meta.json");
    EXPECT_FALSE(store.Dirty());
    // A save with nothing dirty succeeds without touching the disk, so even meta.json keeps its
    // inode.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Inode(root_ / "meta.json"), meta);
}

TEST_F(StoreFiles, UnparsableFilesAreMovedAside) {
    struct Row {
        const char* name;
        const char* text;
    };
    // An empty file and a bare null count as broken, just like cut text. Valid JSON of another
    // wrong shape is treated differently, as WrongShapesAreSkippedQuietly shows.
    const Row rows[] = {{"lone brace", "{"}, {"empty", ""}, {"null", "null"}, {"cut short", R"({"v":1,"docs":[{"ki)"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The fixture prepares the folder once per test, not once per row, so each row has to
        // empty it.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        WriteText(root_ / "docs-task.json", r.text);
        WriteText(root_ / "docs-goal.json", R"({"v":1,"docs":[{"kind":"goal","id":"g_1","updatedAt":3}]})");
        Db db;
        Store store(root_, db, FixedNow());
        // One damaged partition does not cost the others: the goal still loads. The damaged bytes
        // stay available under a name made of the file name, ".broken-" and the clock reading.
        EXPECT_EQ(store.LoadAll(), 1);
        EXPECT_EQ(store.LastError, "broken file: docs-task.json");
        EXPECT_TRUE(db.Get("goal", "g_1"));
        EXPECT_EQ(Names(root_), (std::set<std::string>{"docs-goal.json", "docs-task.json.broken-1717200000000"}));
        EXPECT_EQ(ReadText(root_ / "docs-task.json.broken-1717200000000"), r.text);
    }
}

TEST_F(StoreFiles, QuarantineNeverReplacesAnEarlierOne) {
    // Three damaged copies of one file at one clock reading; a name already taken is skipped.
    std::filesystem::create_directories(root_);
    const std::string stem = "docs-task.json.broken-1717200000000";
    // With "-2" taken beforehand, the three starts use the bare stem, then "-1", then "-3". The
    // names show the order, and the text under "-2" must still be "kept" at the end.
    WriteText(root_ / (stem + "-2"), "kept");
    for (const char* text : {"{", "[1,", "nul"}) {
        WriteText(root_ / "docs-task.json", text);
        Db db;
        Store store(root_, db, FixedNow());
        store.LoadAll();
        EXPECT_EQ(store.LastError, "broken file: docs-task.json");
    }
    EXPECT_EQ(Names(root_), (std::set<std::string>{stem, stem + "-1", stem + "-2", stem + "-3"}));
    EXPECT_EQ(ReadText(root_ / stem), "{");
    EXPECT_EQ(ReadText(root_ / (stem + "-1")), "[1,");
    EXPECT_EQ(ReadText(root_ / (stem + "-2")), "kept");
    EXPECT_EQ(ReadText(root_ / (stem + "-3")), "nul");
}

TEST_F(StoreFiles, WrongShapesAreSkippedQuietly) {
    std::filesystem::create_directories(root_);
    // This parses, so it is not quarantined; an array at the top just yields no records. The goal
    // file below yields none either, because its docs value is an object, not a list.
    WriteText(root_ / "docs-task.json", "[1,2]");
    WriteText(root_ / "docs-goal.json", R"({"v":1,"docs":{"kind":"goal"}})");
    WriteText(root_ / "docs-focus.json",
              R"({"docs":[1,"x",{"kind":"nope","id":"a"},{"kind":"focus","id":"bad id"},{"kind":"focus","id":"f_1"}]})");
    // A cursor written as a string is still read as the number 42, and the number 7 in the list
    // becomes the key "7".
    WriteText(root_ / "meta.json", R"({"cursor":"42","unsynced":["focus/f_1",7]})");
    // Of the three entries just l_1 survives: the second has no id and the third is not an object.
    WriteText(root_ / "outbox.json", R"({"logs":[{"id":"l_1"},{"at":5},"x"]})");
    WriteText(root_ / "notes.json", "{");  // not a store file: left alone
    Db db;
    Store store(root_, db, FixedNow());
    // Five items stand in docs-focus.json, but a number, a string, an unknown kind and an id with
    // a space are passed over, which leaves f_1.
    EXPECT_EQ(store.LoadAll(), 1);
    EXPECT_EQ(store.LastError, "");
    EXPECT_TRUE(db.Get("focus", "f_1"));
    EXPECT_EQ(store.Cursor, 42);
    EXPECT_EQ(db.Unsynced, (std::unordered_set<std::string>{"focus/f_1", "7"}));
    ASSERT_EQ(store.Outbox.size(), 1u);
    EXPECT_EQ(store.Outbox.front().Id, "l_1");
    EXPECT_TRUE(std::filesystem::exists(root_ / "notes.json"));
}

TEST_F(StoreFiles, TmpFilesAreRecoveredOnlyWithoutTheirFile) {
    const std::string goal = R"({"v":1,"docs":[{"kind":"goal","id":"g_1","updatedAt":3}]})";
    const std::string newer = R"({"v":1,"docs":[{"kind":"goal","id":"g_1","updatedAt":9}]})";
    struct Row {
        const char* name;
        const char* file;  // null: no final file
        const char* tmp;
        std::int64_t wantStamp;  // 0: nothing loaded
        std::set<std::string> wantNames;
        const char* wantError;
    };
    // What decides is whether the final file exists, not which text is newer or complete: a whole
    // ".tmp" with stamp 9 still loses to a file with stamp 3. A lone ".tmp" is treated as the file
    // itself, so a good one ends up under the final name and a cut one is quarantined and reported
    // under that name.
    const Row rows[] = {
        {"lone tmp is the partition", nullptr, newer.c_str(), 9, {"docs-goal.json"}, ""},
        {"a tmp beside its file is a dead write", goal.c_str(), R"({"v":1,"docs":[{"ki)", 3,
         {"docs-goal.json", "docs-goal.json.tmp"}, ""},
        {"a complete tmp beside its file is ignored too", goal.c_str(), newer.c_str(), 3,
         {"docs-goal.json", "docs-goal.json.tmp"}, ""},
        {"a cut lone tmp is quarantined", nullptr, R"({"v":1,"docs":[{"ki)", 0,
         {"docs-goal.json.broken-1717200000000"}, "broken file: docs-goal.json"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (r.file) WriteText(root_ / "docs-goal.json", r.file);
        WriteText(root_ / "docs-goal.json.tmp", r.tmp);
        Db db;
        Store store(root_, db, FixedNow());
        store.LoadAll();
        DocPtr g = db.Get("goal", "g_1");
        EXPECT_EQ(g ? g->UpdatedAt : 0, r.wantStamp);
        EXPECT_EQ(Names(root_), r.wantNames);
        EXPECT_EQ(store.LastError, r.wantError);
    }

    // The bookkeeping files come back from their ".tmp" the same way.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    WriteText(root_ / "meta.json.tmp", R"({"v":1,"cursor":77,"unsynced":["goal/g_1"]})");
    WriteText(root_ / "outbox.json.tmp", R"({"v":1,"logs":[{"id":"l_1"}]})");
    WriteText(root_ / "log-2024-05.json.tmp", R"({"v":1,"logs":[{"id":"l_1"}]})");
    Db db;
    Store store(root_, db, FixedNow());
    store.LoadAll();
    EXPECT_EQ(store.Cursor, 77);
    EXPECT_EQ(store.Outbox.size(), 1u);
    EXPECT_EQ(store.LogMonth("2024-05").size(), 1u);
    // Recovery leaves the files under their final names, so the next start finds them in the
    // ordinary way.
    EXPECT_EQ(Names(root_), (std::set<std::string>{"meta.json", "outbox.json", "log-2024-05.json"}));
}

TEST_F(StoreFiles, OutboxIsCappedOnAppendOnly) {
    Db db;
    Store store(root_, db, FixedNow());
    // The loop runs 20001 times, one more than the outbox holds, so the last append drops l_0 from
    // the front.
    for (int i = 0; i <= 20000; ++i) store.AppendLog(Entry("l_" + std::to_string(i), kNow));
    ASSERT_EQ(store.Outbox.size(), 20000u);
    EXPECT_EQ(store.Outbox.front().Id, "l_1");
    EXPECT_EQ(store.Outbox.back().Id, "l_20000");
    EXPECT_EQ(store.LogMonth("2024-06").size(), 20001u);  // month files are never trimmed

    // The file is written by hand because appending through a Store would trim the list. Loading
    // keeps all 25000 entries, so unsent ones are not lost at start-up. The next append makes
    // 25001 and cuts back to 20000 in one go, dropping l_0 to l_5000.
    auto logs = Json::NewList();
    for (int i = 0; i < 25000; ++i) logs->push_back(Entry("l_" + std::to_string(i), kNow).ToJson());
    auto file = Json::NewMap();
    file->Set("v", 1);
    file->Set("logs", logs);
    WriteText(root_ / "outbox.json", Json::Write(Json(file)));
    Db db2;
    Store big(root_, db2, FixedNow());
    big.LoadAll();
    EXPECT_EQ(big.Outbox.size(), 25000u);
    big.AppendLog(Entry("l_new", kNow));
    ASSERT_EQ(big.Outbox.size(), 20000u);
    EXPECT_EQ(big.Outbox.front().Id, "l_5001");
    EXPECT_EQ(big.Outbox.back().Id, "l_new");
}

TEST_F(StoreFiles, LogsGoToTheirUtcMonth) {
    struct Row {
        std::int64_t at;
        const char* month;
    };
    // The first two rows sit on either side of the month boundary. Stamps before 1970 are all
    // expected in "1970-01", even one 40 days before the epoch, and a year past 9999 simply takes
    // five digits.
    const Row rows[] = {
        {kNow - 1, "2024-05"},     {kNow, "2024-06"},  {0, "1970-01"},
        {-1, "1970-01"},           {-40LL * 86400000, "1970-01"},
        {951782400000, "2000-02"},  // 2000-02-29T00:00:00Z
        {253402300800000, "10000-01"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at);
        EXPECT_EQ(Store::MonthOf(r.at), r.month);
    }

    Db db;
    Store store(root_, db, FixedNow());
    store.AppendLog(Entry("l_may", kNow - 1));
    store.AppendLog(Entry("l_jun", kNow));
    store.AppendLog(Entry("l_neg", -5));
    ASSERT_TRUE(store.Save());
    Db db2;
    Store again(root_, db2, FixedNow());
    again.LoadAll();
    EXPECT_EQ(LogIds(again.LogMonth("2024-05")), (std::vector<std::string>{"l_may"}));
    EXPECT_EQ(LogIds(again.LogMonth("2024-06")), (std::vector<std::string>{"l_jun"}));
    EXPECT_EQ(LogIds(again.LogMonth("1970-01")), (std::vector<std::string>{"l_neg"}));
    // A month with neither a file nor a cached entry gives an empty list, not an error.
    EXPECT_TRUE(again.LogMonth("2024-07").empty());

    // A new entry of a month whose file exists lands after the stored ones.
    again.AppendLog(Entry("l_may2", kNow - 2));
    ASSERT_TRUE(again.Save());
    Db db3;
    Store third(root_, db3, FixedNow());
    // LogMonth works without LoadAll and reads the month's file when asked. The order is that of
    // appending, not of time: l_may2 is stamped one millisecond before l_may and still comes
    // second.
    EXPECT_EQ(LogIds(third.LogMonth("2024-05")), (std::vector<std::string>{"l_may", "l_may2"}));
}

TEST_F(StoreFiles, RecentLogsNewestFirstAcrossMonths) {
    {
        Db db;
        Store store(root_, db, FixedNow());
        store.AppendLog(Entry("l_may1", kNow - 20, "a"));
        store.AppendLog(Entry("l_may2", kNow - 10, "b"));
        store.AppendLog(Entry("l_jun1", kNow, "a"));
        store.AppendLog(Entry("l_jun2", kNow + 10, "b"));
        ASSERT_TRUE(store.Save());
    }
    WriteText(root_ / "log-2024-7.json", R"({"v":1,"logs":[{"id":"l_short"}]})");  // not an 11-character name
    Db db;
    Store store(root_, db, FixedNow());
    store.LoadAll();
    // Seventy days after June 1 is August 10, so this opens a third month. RecentLogs has to
    // combine cached months with those found on the disk, or the entry would stay invisible until
    // the next save.
    store.AppendLog(Entry("l_aug", kNow + 70LL * 86400000, "a"));  // cached, no file yet
    EXPECT_EQ(LogIds(store.RecentLogs(300)), (std::vector<std::string>{"l_aug", "l_jun2", "l_jun1", "l_may2", "l_may1"}));
    // The limit of three is filled by one August and two June entries, so nothing from May is
    // returned.
    EXPECT_EQ(LogIds(store.RecentLogs(3)), (std::vector<std::string>{"l_aug", "l_jun2", "l_jun1"}));
    // The filter works across months, keeping newest first: the "b" entry of June comes before
    // that of May.
    EXPECT_EQ(LogIds(store.RecentLogs(10, [](const LogEntry& e) { return e.Type == "b"; })),
              (std::vector<std::string>{"l_jun2", "l_may2"}));
    EXPECT_TRUE(store.RecentLogs(0).empty());
}

TEST_F(StoreFiles, FailedFileIsRetriedWhileTheOthersAreWritten) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_1"), 1);
    db.Put(MakeDoc("goal", "g_1"), 1);
    db.Put(Completion("t_1", "2024-05-01"), 1);
    store.AppendLog(Entry("l_1", kNow));
    // A folder in the file's place: the rename over it fails even for root.
    std::filesystem::create_directories(root_ / "docs-task.json");
    // One failing file makes Save return false but does not stop it: the other partitions,
    // meta.json, the outbox and the month log are still written. "task" stays in
    // UnsavedPartitions, which is what makes the next save try it again.
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.LastError.find("docs-task.json"), std::string::npos) << store.LastError;
    EXPECT_EQ(Names(root_), (std::set<std::string>{"docs-task.json", "docs-goal.json", "docs-completion-2024-05.json",
                                                   "meta.json", "outbox.json", "log-2024-06.json"}));
    EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"task"}));
    EXPECT_TRUE(store.Dirty());

    std::filesystem::remove(root_ / "docs-task.json");
    // No new Put is needed here; the partition left over from the failed save is enough to get it
    // written.
    EXPECT_TRUE(store.Save()) << store.LastError;
    EXPECT_FALSE(store.Dirty());
    Db fresh;
    Store again(root_, fresh, FixedNow());
    EXPECT_EQ(again.LoadAll(), 3);
    ExpectSameDocs(db, fresh);
}

TEST_F(StoreFiles, CursorWaitsForTheRecordsItCovers) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_1"), 1);
    store.Cursor = 77;
    store.MarkMetaDirty();
    // The folder blocks the rename of the task file, so this save can write the bookkeeping but
    // not the record.
    std::filesystem::create_directories(root_ / "docs-task.json");
    // Save writes meta.json with the old cursor first and the new cursor after the records. If 77
    // reached the disk without the record, the next start would take it as already pulled and not
    // ask for it again.
    EXPECT_FALSE(store.Save());
    // The record's key is down already; the cursor that says it was pulled is not.
    EXPECT_EQ(ReadText(root_ / "meta.json"), R"({"v":1,"cursor":0,"unsynced":["task/t_1"]})");
    std::filesystem::remove(root_ / "docs-task.json");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(ReadText(root_ / "meta.json"), R"({"v":1,"cursor":77,"unsynced":["task/t_1"]})");
}

TEST_F(StoreFiles, LostMetaMakesEveryRecordUnsynced) {
    struct Row {
        const char* name;
        const char* text;  // null: no file; "/": a folder in its place
        const char* error;
        bool rewritten;  // the next save writes a new meta.json
    };
    // Without a usable unsynced list the store cannot tell which records were already sent, so it
    // counts them all as unsynced and starts the cursor at 0, even where a 50 can still be read.
    // Broken text and null are reported; a wrong shape or a missing file is handled without an
    // error.
    const Row rows[] = {
        {"broken", "{\"v\":1,\"cursor\":50,\"unsyn", "broken file: meta.json", true},
        {"null", "null", "broken file: meta.json", true},
        {"not an object", "[\"task/t_a\"]", "", true},
        {"no unsynced list", R"({"v":1,"cursor":50})", "", true},
        {"missing beside records", nullptr, "", true},
        {"unreadable", "/", "read meta.json: Is a directory", false},
    };
    // All three records belong here: the tombstone of t_b, and also t_a and the completion, which
    // were marked synced before meta.json was lost.
    const std::unordered_set<std::string> all{"task/t_a", "task/t_b", "completion/c_t_a_2024-05-01"};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(root_);
        {
            Db db;
            Store store(root_, db, FixedNow());
            db.Put(MakeDoc("task", "t_a"), 10);
            db.Put(MakeDoc("task", "t_b"), 10);
            db.Delete("task", "t_b", 11);
            db.Put(Completion("t_a", "2024-05-01"), 12);
            db.MarkSynced("task", "t_a", 10);
            db.MarkSynced("completion", "c_t_a_2024-05-01", 12);
            store.Cursor = 50;
            store.MarkMetaDirty();
            ASSERT_TRUE(store.Save());
        }
        std::filesystem::remove(root_ / "meta.json");
        if (r.text && std::string(r.text) == "/") std::filesystem::create_directories(root_ / "meta.json");
        else if (r.text) WriteText(root_ / "meta.json", r.text);

        // Twice: a start that ends before any save must not find the records synced either.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            Db db;
            Store store(root_, db, FixedNow());
            EXPECT_EQ(store.LoadAll(), 3);
            // The first start moves a broken meta.json aside, so the second finds none and has
            // nothing to report. A folder under that name is left where it is and is therefore
            // reported both times.
            EXPECT_EQ(store.LastError, start == 0 || !r.rewritten ? r.error : "");
            EXPECT_EQ(db.Unsynced, all);
            EXPECT_EQ(store.Cursor, 0);
            // An unreadable meta.json may still hold good data, so the store does not plan to
            // replace it. In the other rows it is dirty from the start and will write a new one.
            EXPECT_EQ(store.Dirty(), r.rewritten);
        }
        Db db;
        Store store(root_, db, FixedNow());
        store.LoadAll();
        // This also succeeds in the folder row, because nothing is dirty there. That row ends
        // here, as it has no new meta.json to look at.
        EXPECT_TRUE(store.Save());
        if (!r.rewritten) continue;
        std::string meta = ReadText(root_ / "meta.json");
        EXPECT_TRUE(meta.starts_with(R"({"v":1,"cursor":0,"unsynced":[)")) << meta;
        Db again;
        Store last(root_, again, FixedNow());
        last.LoadAll();
        EXPECT_EQ(again.Unsynced, all);
        // The new file lists every key, so this start takes them from it and has nothing left to
        // save.
        EXPECT_FALSE(last.Dirty());
    }
}

TEST_F(StoreFiles, TooDeepARecordIsRefusedAndTheRestAreSaved) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_1", R"({"title":"Read"})"), 1);
    // Depth 61 is the deepest data Put accepts. At 62 it throws before the record enters the Db,
    // since one such record would make the whole partition file unparsable and take t_1 with it.
    db.Put(std::make_shared<Doc>("task", "t_edge", Nested(61)), 2);
    EXPECT_THROW(db.Put(std::make_shared<Doc>("task", "t_deep", Nested(62)), 3), ArgumentOutOfRange);
    ASSERT_TRUE(store.Save()) << store.LastError;

    // The record at the edge is as deep as the reader goes: one level more and the file is lost.
    const std::string text = ReadText(root_ / "docs-task.json");
    EXPECT_TRUE(Json::ParseObject(text));
    std::string deeper = text;
    // Wraps the innermost object, seven characters long, in one more level. The text is otherwise
    // unchanged, so a failed parse can come from the depth alone.
    deeper.replace(deeper.find(R"({"a":1})"), 7, R"({"a":{"a":1}})");
    EXPECT_FALSE(Json::ParseObject(deeper));

    Db fresh;
    Store again(root_, fresh, FixedNow());
    EXPECT_EQ(again.LoadAll(), 2);
    EXPECT_EQ(again.LastError, "");
    EXPECT_EQ(Json::Write(Json(fresh.Get("task", "t_edge")->Data)), Json::Write(Json(Nested(61))));
    EXPECT_EQ(fresh.Get("task", "t_1")->S("title"), "Read");
    EXPECT_FALSE(fresh.Get("task", "t_deep"));
}

TEST_F(StoreFiles, FilesAreReadAsUtf8Text) {
    // Bytes that are no UTF-8 in a title and a key, beside a lone surrogate written as its escape.
    std::filesystem::create_directories(root_);
    // E2 82 begins a three-byte sequence that FF cuts short, and FF itself is never valid, so the
    // title gets two replacement characters. C0 cannot start a sequence either and gives one in
    // the key. The surrogate escape is plain ASCII in the file and is not affected.
    WriteText(root_ / "docs-task.json",
              "{\"v\":1,\"partition\":\"task\",\"docs\":[{\"kind\":\"task\",\"id\":\"t_1\",\"updatedAt\":5,"
              "\"data\":{\"title\":\"ab\xE2\x82\xFF\",\"\xC0k\":1,\"lone\":\"\\ud800\"}}]}");
    // F0 9F is an unfinished four-byte sequence and becomes a single replacement character, not
    // one for each byte.
    WriteText(root_ / "log-2024-06.json", "{\"v\":1,\"logs\":[{\"id\":\"l_1\",\"type\":\"x\xF0\x9F\"}]}");
    Db db;
    Store store(root_, db, FixedNow());
    EXPECT_EQ(store.LoadAll(), 1);
    DocPtr t = db.Get("task", "t_1");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->S("title"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(t->I("\xEF\xBF\xBDk"), 1);
    EXPECT_EQ(store.LogMonth("2024-06").at(0).Type, "x\xEF\xBF\xBD");

    auto edit = t->Copy();
    edit->Set("done", true);
    db.Put(edit, 6);
    store.AppendLog(Entry("l_2", kNow));
    ASSERT_TRUE(store.Save());
    // The repaired text is what gets written from now on, while the lone surrogate goes back out
    // as its escape. The loaded record had no createdAt, so it takes the stamp of this Put, 6.
    EXPECT_EQ(ReadText(root_ / "docs-task.json"),
              "{\"v\":1,\"partition\":\"task\",\"docs\":[{\"kind\":\"task\",\"id\":\"t_1\",\"updatedAt\":6,"
              "\"createdAt\":6,\"deleted\":false,\"data\":{\"title\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\","
              "\"\xEF\xBF\xBDk\":1,\"lone\":\"\\ud800\",\"done\":true}}]}");
    // l_1 had just an id and a type in the file; rewriting the month fills in at 0, an empty day
    // and empty data.
    EXPECT_EQ(ReadText(root_ / "log-2024-06.json"),
              "{\"v\":1,\"logs\":[{\"id\":\"l_1\",\"at\":0,\"type\":\"x\xEF\xBF\xBD\",\"day\":\"\",\"data\":{}},"
              "{\"id\":\"l_2\",\"at\":1717200000000,\"type\":\"task.done\",\"day\":\"2024-06-01\",\"data\":{\"n\":1}}]}");
}

TEST_F(StoreFiles, UnreadablePartitionIsKeptUntilItReads) {
    {
        Db db;
        Store store(root_, db, FixedNow());
        db.Put(MakeDoc("task", "t_old", R"({"title":"old"})"), 100);
        db.Put(MakeDoc("goal", "g_1"), 100);
        ASSERT_TRUE(store.Save());
    }
    // Something that exists under the file's name but cannot be read.
    std::filesystem::rename(root_ / "docs-task.json", base_ / "held.json");
    // A directory of that name exists but cannot be read as a file, which must not be mistaken for
    // a missing partition. The real file waits in base_, outside the folder the store looks at.
    std::filesystem::create_directories(root_ / "docs-task.json");

    Db db;
    Store store(root_, db, FixedNow());
    EXPECT_EQ(store.LoadAll(), 1);
    EXPECT_NE(store.LastError.find("docs-task.json"), std::string::npos) << store.LastError;
    EXPECT_FALSE(db.Get("task", "t_old"));
    // The Db now knows t_new but not t_old. Writing the partition in this state would replace the
    // stored records with t_new alone.
    db.Put(MakeDoc("task", "t_new"), 200);
    db.Put(MakeDoc("goal", "g_2"), 200);
    // Save holds the task partition back and keeps it in UnsavedPartitions; the goal partition is
    // not affected by this.
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.LastError.find("docs-task.json"), std::string::npos) << store.LastError;
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "docs-task.json"));
    EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"task"}));
    EXPECT_TRUE(db.Get("goal", "g_2"));

    // Once it reads, its records are merged and the file holds both.
    std::filesystem::remove(root_ / "docs-task.json");
    std::filesystem::rename(base_ / "held.json", root_ / "docs-task.json");
    // Save tries the unread file again before it writes. The merge goes through the Db, so t_old
    // can be found there as well, without another LoadAll.
    EXPECT_TRUE(store.Save()) << store.LastError;
    ASSERT_TRUE(db.Get("task", "t_old"));
    EXPECT_EQ(db.Get("task", "t_old")->S("title"), "old");
    Db fresh;
    Store again(root_, fresh, FixedNow());
    // t_old and t_new from the merged file, g_1 and g_2 from the other.
    EXPECT_EQ(again.LoadAll(), 4);
    EXPECT_TRUE(fresh.Get("task", "t_old"));
    EXPECT_TRUE(fresh.Get("task", "t_new"));
}

TEST_F(StoreFiles, UnreadableMonthAndOutboxAreNotReplaced) {
    {
        Db db;
        Store store(root_, db, FixedNow());
        store.AppendLog(Entry("l_1", kNow));
        ASSERT_TRUE(store.Save());
    }
    for (const char* name : {"outbox.json", "log-2024-06.json"}) {
        // The real files are parked outside the store's folder, and a directory takes each name so
        // that reading fails with something other than a missing file.
        std::filesystem::rename(root_ / name, base_ / name);
        std::filesystem::create_directories(root_ / name);
    }
    Db db;
    Store store(root_, db, FixedNow());
    store.LoadAll();
    // The new entry lives in memory alone for now. Saving it while the files cannot be read would
    // overwrite l_1, so the next Save has to fail.
    store.AppendLog(Entry("l_2", kNow));
    EXPECT_FALSE(store.Save());
    for (const char* name : {"outbox.json", "log-2024-06.json"}) {
        std::filesystem::remove(root_ / name);
        std::filesystem::rename(base_ / name, root_ / name);
    }
    // Both files read again, so the waiting entry is added behind the stored one: l_1, then l_2.
    EXPECT_TRUE(store.Save()) << store.LastError;
    Db db2;
    Store again(root_, db2, FixedNow());
    again.LoadAll();
    std::vector<std::string> outbox;
    for (const auto& e : again.Outbox) outbox.push_back(e.Id);
    EXPECT_EQ(outbox, (std::vector<std::string>{"l_1", "l_2"}));
    EXPECT_EQ(LogIds(again.LogMonth("2024-06")), (std::vector<std::string>{"l_1", "l_2"}));
}

TEST_F(StoreFiles, AcknowledgeDropsSentEntries) {
    Db db;
    Store store(root_, db, FixedNow());
    for (const char* id : {"l_1", "l_2", "l_3", "l_4"}) store.AppendLog(Entry(id, kNow));
    ASSERT_TRUE(store.Save());
    // Neither an unknown id nor an empty list removes anything, so the store does not become dirty
    // and no file is rewritten for it.
    store.Acknowledge(std::vector<std::string>{"l_9"});
    store.Acknowledge(std::vector<std::string>{});
    EXPECT_FALSE(store.Dirty());
    // The unknown l_9 does not get in the way of the known ids beside it. The two overloads
    // together take out l_1, l_3 and l_4, which leaves l_2.
    store.Acknowledge(std::vector<std::string>{"l_1", "l_3", "l_9"});
    store.Acknowledge(std::unordered_set<std::string>{"l_4"});
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(root_ / "outbox.json"),
              R"({"v":1,"logs":[{"id":"l_2","at":1717200000000,"type":"task.done","day":"2024-06-01","data":{"n":1}}]})");
    // Acknowledging shortens the outbox alone; the month log is the lasting record and keeps all
    // four entries.
    EXPECT_EQ(store.LogMonth("2024-06").size(), 4u);
}

TEST_F(StoreFiles, WipeRemovesDataFilesOnly) {
    Db db;
    Store store(root_, db, FixedNow());
    db.Put(MakeDoc("task", "t_1"), 1);
    store.AppendLog(Entry("l_1", kNow));
    store.Cursor = 9;
    store.MarkMetaDirty();
    ASSERT_TRUE(store.Save());
    // The folder exists by the time PhotoDir returns, so callers can write into it straight away.
    std::filesystem::path photos = store.PhotoDir();
    EXPECT_EQ(photos, root_ / "photos");
    EXPECT_TRUE(std::filesystem::is_directory(photos));
    WriteText(photos / "ph_1.jpg", "jpeg");
    // A leftover ".tmp" of a data file has to go too, because a later start would otherwise
    // recover it as docs-goal.json. The quarantined copy, the photos and the foreign file stay.
    WriteText(root_ / "docs-goal.json.tmp", "{");
    WriteText(root_ / "docs-goal.json.broken-5", "{");
    WriteText(root_ / "other.txt", "x");

    store.Wipe();
    EXPECT_EQ(Names(root_), (std::set<std::string>{"photos", "docs-goal.json.broken-5", "other.txt"}));
    EXPECT_TRUE(std::filesystem::exists(photos / "ph_1.jpg"));
    // The memory is emptied together with the disk: cursor, outbox, records and cached log months.
    // Anything left there could be written back by a later save.
    EXPECT_EQ(store.Cursor, 0);
    EXPECT_TRUE(store.Outbox.empty());
    EXPECT_FALSE(db.Get("task", "t_1"));
    EXPECT_TRUE(store.RecentLogs(10).empty());

    Db fresh;
    Store again(root_, fresh, FixedNow());
    EXPECT_EQ(again.LoadAll(), 0);
}

TEST(StoreSafe, NamesKeepLettersDigitsAndDashes) {
    struct Row {
        const char* in;
        const char* want;
    };
    // Letters and digits beyond ASCII are kept as well. Each replaced unit gives one underscore,
    // so "../x" turns into three of them and the x, with no way up the folder tree left. The last
    // literal is split because the b would otherwise be read as part of the hex escape.
    const Row rows[] = {
        {"task", "task"},
        {"completion-2024-05", "completion-2024-05"},
        {"a/b", "a_b"},
        {"../x", "___x"},
        {"a.b c_d", "a_b_c_d"},
        {"", ""},
        {"\u06F1\u06F4\u06F0\u06F3-\u0645\u0627\u0647", "\u06F1\u06F4\u06F0\u06F3-\u0645\u0627\u0647"},  // Nd and Lo
        {"\u00E9\u00DF\u65E5", "\u00E9\u00DF\u65E5"},
        {"\u060C\u00A0\u2028", "___"},  // Arabic comma, no-break space, line separator
        {"\u064E", "_"},                // a combining mark is no letter
        {"\U0001F600x", "__x"},         // a pair is two units
        {"\U00010400", "__"},           // even a letter outside the BMP: its surrogates are not letters
        {"a\xFF" "b", "a_b"},           // a stray byte
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(Store::Safe(r.in), r.want);
    }
}

TEST_F(StoreFiles, NamesFromDataStayInsideTheFolder) {
    Db db;
    Store store(root_, db, FixedNow());
    // The six dots and slashes before "evil" become six underscores, which gives
    // docs-______evil.json inside the folder.
    db.Put(MakeDoc("../../evil", "e_1"), 1);  // Put takes any kind
    db.Put(Completion("t_1", "../../x-01"), 1);
    // Two partitions whose odd characters give one file name; the file must hold both.
    db.Put(Completion("t_1", "2024:05-01"), 1);
    // The colon and the dot both turn into "_", so both partitions map to
    // docs-completion-2024_05.json. Writing them one after the other without merging would leave
    // just the second.
    db.Put(Completion("t_1", "2024.05-02"), 1);
    ASSERT_TRUE(store.Save()) << store.LastError;
    EXPECT_TRUE(store.LogMonth("../../x").empty());  // no month key, so no file is looked for

    // base_ is the parent of the store's folder, so a path that climbed out would show up here as
    // an extra name.
    EXPECT_EQ(Names(base_), (std::set<std::string>{"tavrel"}));
    EXPECT_EQ(Names(root_), (std::set<std::string>{"docs-______evil.json", "docs-completion-______x.json",
                                                   "docs-completion-2024_05.json", "meta.json"}));
    Db fresh;
    Store again(root_, fresh, FixedNow());
    again.LoadAll();
    EXPECT_TRUE(fresh.Get("completion", "c_t_1_2024:05-01"));
    EXPECT_TRUE(fresh.Get("completion", "c_t_1_2024.05-02"));
    EXPECT_FALSE(fresh.Get("completion", "c_t_1_../../x-01"));  // "/" is no id character

    // Writing one partition of a shared file keeps the other's records in it.
    auto edit = fresh.Get("completion", "c_t_1_2024:05-01")->Copy();
    edit->Set("value", 2);
    fresh.Put(edit, 5);
    // Partition keys keep the raw text "2024:05"; the replacement applies to the file name. That
    // is why one file can have one partition that is unsaved and another that is not.
    ASSERT_EQ(fresh.UnsavedPartitions, (std::unordered_set<std::string>{"completion-2024:05"}));
    ASSERT_TRUE(again.Save());
    Db third;
    Store last(root_, third, FixedNow());
    last.LoadAll();
    ASSERT_TRUE(third.Get("completion", "c_t_1_2024:05-01"));
    EXPECT_EQ(third.Get("completion", "c_t_1_2024:05-01")->I("value"), 2);
    // The untouched partition was not marked unsaved, yet its record is still in the shared file.
    EXPECT_TRUE(third.Get("completion", "c_t_1_2024.05-02"));
}

}  // namespace
