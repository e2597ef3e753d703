/*
 * Exercises the in-memory record store and checks what a call leaves behind in its records, lists
 * and marks. Put and Delete are local edits: they stamp the record, raise the version, mark its
 * partition unsaved and its key unsynced, and tell the Changed handlers. ApplyRemote keeps the
 * stamp a copy came with and clears the unsynced mark, while Load fills the store with no marks,
 * events or new version. Several tests rely on that to prepare a state with Load and then watch a
 * single call. Completions are also listed by day and by task, and those lists must follow the
 * records.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "core/ArgumentNull.h"
#include "core/ArgumentOutOfRange.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/Json.h"
#include "core/Kinds.h"

using namespace Tavrel::Core;
using StoreTest::Completion;
using StoreTest::MakeDoc;
using StoreTest::Nested;

namespace {

std::int32_t Day(const char* key) { return Days::Parse(key); }

// Keeps the order of the list, so comparisons made with it check the order of the records as well
// as their presence.
std::vector<std::string> Ids(const Db::DocList& docs) {
    std::vector<std::string> out;
    for (const auto& d : docs) out.push_back(d->Id);
    return out;
}

// Puts the kind before the id because a walk can cross kinds, and the expected lists then show
// where one kind ends and the next begins.
template <class Range>
std::vector<std::string> IdsOf(const Range& range) {
    std::vector<std::string> out;
    for (const auto& d : range) out.push_back(d->Kind + ":" + d->Id);
    return out;
}

// UpdatedAt becomes the larger of now and the stored stamp plus one, so it grows even when the
// clock goes back: stored 1000 and now 900 give 1001. With no stored record the old stamp counts
// as 0, which is why now 0 gives 1. CreatedAt stays if it is positive, else comes from the stored
// record if that one is positive, tombstones included, else is now.
TEST(Db, PutStampsGrowAndCreatedAtIsKept) {
    struct Row {
        const char* name;
        bool hasOld;
        std::int64_t oldUpdated, oldCreated;
        bool oldDeleted;
        std::int64_t created;  // CreatedAt of the document put
        std::int64_t now;
        std::int64_t wantUpdated, wantCreated;
    };
    const Row rows[] = {
        {"first put", false, 0, 0, false, 0, 1000, 1000, 1000},
        {"clock went back", true, 1000, 1000, false, 1000, 900, 1001, 1000},
        {"same millisecond", true, 1000, 1000, false, 1000, 1000, 1001, 1000},
        {"new copy over a tombstone takes its CreatedAt", true, 600, 500, true, 0, 700, 700, 500},
        {"old CreatedAt 0 falls back to now", true, 600, 0, false, 0, 700, 700, 700},
        {"positive CreatedAt stays", false, 0, 0, false, 42, 1000, 1000, 42},
        {"now 0 still stamps 1", false, 0, 0, false, 0, 0, 1, 0},
        {"now far below the stored stamp", true, 5000, 10, false, -5, 1, 5001, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Db db;
        if (r.hasOld) {
            auto old = MakeDoc("goal", "g_1");
            old->UpdatedAt = r.oldUpdated;
            old->CreatedAt = r.oldCreated;
            old->Deleted = r.oldDeleted;
            // Load leaves the version and both mark sets untouched, so the counts checked below
            // come from the one Put that follows.
            db.Load(old);
        }
        auto doc = MakeDoc("goal", "g_1", R"({"title":"Read"})");
        doc->CreatedAt = r.created;
        db.Put(doc, r.now);
        EXPECT_EQ(doc->UpdatedAt, r.wantUpdated);
        EXPECT_EQ(doc->CreatedAt, r.wantCreated);
        EXPECT_EQ(db.Get("goal", "g_1"), doc);  // the object itself is stored
        EXPECT_EQ(db.Version(), 1);
        // The two sets hold different things: Unsynced has one "kind/id" key per record,
        // UnsavedPartitions has the names of the partitions to write again.
        EXPECT_EQ(db.Unsynced, (std::unordered_set<std::string>{"goal/g_1"}));
        EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"goal"}));
    }
}

TEST(Db, PutNullNamesTheArgument) {
    Db db;
    try {
        db.Put(nullptr, 1);
        FAIL() << "no error";
    } catch (const ArgumentNull& e) {
        EXPECT_EQ(e.Param(), "doc");
    }
    // The null is refused before the version moves, so a failed Put does not look like a change.
    EXPECT_EQ(db.Version(), 0);
}

// In its partition file a record's data map lies three levels down, and the reader takes nothing
// below level 64: so 61 levels below the data map is the deepest a record may reach.
TEST(Db, DataTooDeepForItsFileIsRefused) {
    // The levels are counted below the data map. An empty map or list at the bottom counts as a
    // level of its own, hence the rows with emptyLeaf.
    struct Row {
        const char* name;
        int levels;
        bool lists, emptyLeaf, fits;
    };
    const Row rows[] = {
        {"61 levels of maps", 61, false, false, true},
        {"62 levels of maps", 62, false, false, false},
        {"61 levels through lists", 61, true, false, true},
        {"62 levels through lists", 62, true, false, false},
        {"an empty map at level 61", 61, false, true, true},
        {"an empty list at level 62", 62, true, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Builds a new document on each call, so the copy given to ApplyRemote and Load further
        // down has not been stamped or stored by the Put before it.
        auto deep = [&] { return std::make_shared<Doc>("task", "t_deep", Nested(r.levels, r.lists, r.emptyLeaf)); };
        Db db;
        if (r.fits) {
            db.Put(deep(), 5);
            EXPECT_TRUE(db.Get("task", "t_deep"));
        } else {
            try {
                db.Put(deep(), 5);
                ADD_FAILURE() << "no error";
            } catch (const ArgumentOutOfRange& e) {
                EXPECT_EQ(e.Param(), "doc");
                EXPECT_STREQ(e.what(),
                             "the data of task/t_deep is nested more than 61 levels deep, deeper than its file can hold");
            }
            // The depth is checked before anything is changed: after the throw there is no record,
            // no mark and no new version.
            EXPECT_FALSE(db.Get("task", "t_deep"));
            EXPECT_TRUE(db.UnsavedPartitions.empty());
            EXPECT_TRUE(db.Unsynced.empty());
            EXPECT_EQ(db.Version(), 0);
        }

        // Nor may a copy from the service or from a file spoil the partition it would be saved in.
        Db remote;
        auto copy = deep();
        copy->UpdatedAt = 9;
        // ApplyRemote and Load do not throw as Put does. They leave a record that is too deep out
        // of the store, and ApplyRemote says so by returning false.
        EXPECT_EQ(remote.ApplyRemote(copy), r.fits);
        EXPECT_EQ(remote.Get("task", "t_deep") != nullptr, r.fits);
        Db loaded;
        loaded.Load(copy);
        EXPECT_EQ(loaded.Get("task", "t_deep") != nullptr, r.fits);
    }

    // Data that holds itself is refused at the limit instead of followed for ever.
    auto data = Json::NewMap();
    data->Set("self", Json(data));
    Db db;
    EXPECT_THROW(db.Put(std::make_shared<Doc>("task", "t_loop", data), 1), ArgumentOutOfRange);
    // Takes the map out of itself again, so that the cycle does not keep it alive after the test.
    data->Remove("self");
}

// A completion goes to the partition named by the first seven UTF-16 units of its day text, or to
// completion-misc when there are fewer. Other kinds use their kind as the name, even when they
// have a day.
TEST(Db, PartitionOf) {
    struct Row {
        const char* name;
        DocPtr doc;
        std::string want;
    };
    // The day is a number here: its text is "20240501", and the first seven units of that are
    // "2024050", which is cut with no regard to months.
    auto numberDay = MakeDoc("completion", "c_1", R"({"day":20240501})");
    // Units are not bytes: a Persian digit takes two bytes in UTF-8 but one unit, so seven units
    // of such a day are 13 bytes. A cut through a pair leaves a lone high surrogate, kept as the
    // three bytes ED A0 BD.
    const Row rows[] = {
        {"other kinds by kind", MakeDoc("task", "t_1", R"({"day":"2024-05-01"})"), "task"},
        {"unknown kind", MakeDoc("zzz", "z_1"), "zzz"},
        {"completion month", Completion("t_1", "2024-05-01"), "completion-2024-05"},
        {"exactly seven", Completion("t_1", "2024-05"), "completion-2024-05"},
        {"six is misc", Completion("t_1", "2024-0"), "completion-misc"},
        {"short text", Completion("t_1", "x"), "completion-misc"},
        {"no day", MakeDoc("completion", "c_2"), "completion-misc"},
        {"a number reads as its text", numberDay, "completion-2024050"},
        {"Persian digits are one unit each", Completion("t_1", "\u06F1\u06F4\u06F0\u06F3-\u06F0\u06F5-\u06F0\u06F1"),
         "completion-\u06F1\u06F4\u06F0\u06F3-\u06F0\u06F5"},
        // U+1F600 is two units: seven units end inside the fourth one, at its high surrogate
        {"a pair cut in half", Completion("t_1", "\U0001F600\U0001F600\U0001F600\U0001F600"),
         "completion-\U0001F600\U0001F600\U0001F600\xED\xA0\xBD"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Db::PartitionOf(*r.doc), r.want);
    }
    EXPECT_EQ(Db::Key("task", "t_1"), "task/t_1");
}

// Follows two completions of the same day through a replacement, a move to another month and a
// delete, and compares the day lists, the task lists and the marks after each step.
TEST(Db, CompletionIndexesFollowPutDeleteAndMoves) {
    Db db;
    auto a = Completion("t_a", "2024-05-31");
    auto b = Completion("t_b", "2024-05-31");
    db.Put(a, 10);
    db.Put(b, 11);
    EXPECT_EQ(Ids(db.CompletionsOn(Day("2024-05-31"))), (std::vector<std::string>{a->Id, b->Id}));
    EXPECT_EQ(Ids(db.CompletionsOf("t_a")), (std::vector<std::string>{a->Id}));
    EXPECT_EQ(db.CompletionFor("t_a", Day("2024-05-31")), a);

    // A replaced record moves to the end of its list.
    auto a2 = a->Copy();
    // The edit is made on a copy because the stored object is the one the store handed out.
    // Changing it in place would alter the live record before Put sees it.
    a2->Set("value", 3);
    db.Put(a2, 12);
    EXPECT_EQ(Ids(db.CompletionsOn(Day("2024-05-31"))), (std::vector<std::string>{b->Id, a->Id}));
    EXPECT_EQ(db.CompletionsOn(Day("2024-05-31")).back(), a2);

    // Moving a copy to June marks both months and moves it between the day lists.
    db.UnsavedPartitions.clear();
    auto moved = a2->Copy();
    moved->Set("day", "2024-06-01");
    db.Put(moved, 13);
    // Both months need writing: the file of May must lose the record and the file of June must
    // gain it. Marking just the new month would leave the record in two files.
    EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"completion-2024-05", "completion-2024-06"}));
    EXPECT_EQ(Ids(db.CompletionsOn(Day("2024-05-31"))), (std::vector<std::string>{b->Id}));
    // The id does not follow the day. It was built from 2024-05-31 and stays the same, so this is
    // still one record and not a second one.
    EXPECT_EQ(Ids(db.CompletionsOn(Day("2024-06-01"))), (std::vector<std::string>{a->Id}));
    EXPECT_EQ(Ids(db.CompletionsOf("t_a")), (std::vector<std::string>{a->Id}));

    // Delete keeps the tombstone, leaves both indexes, marks the month and the key.
    db.UnsavedPartitions.clear();
    db.Unsynced.clear();
    int events = 0;
    db.Changed.Add([&](const DocPtr&) { ++events; });
    std::int32_t before = db.Version();
    db.Delete("completion", b->Id, 20);
    DocPtr tomb = db.Get("completion", b->Id);
    ASSERT_TRUE(tomb);
    EXPECT_TRUE(tomb->Deleted);
    EXPECT_NE(tomb, b);  // a copy, the live record was not edited
    EXPECT_FALSE(b->Deleted);
    EXPECT_EQ(tomb->S("taskId"), "t_b");  // the tombstone still holds the data
    EXPECT_TRUE(db.CompletionsOn(Day("2024-05-31")).empty());
    EXPECT_TRUE(db.CompletionsOf("t_b").empty());
    EXPECT_EQ(db.CompletionFor("t_b", Day("2024-05-31")), nullptr);
    EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"completion-2024-05"}));
    // The tombstone has to reach the service too, so a delete leaves its key unsynced just as an
    // edit does.
    EXPECT_EQ(db.Unsynced, (std::unordered_set<std::string>{"completion/" + b->Id}));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(db.Version(), before + 1);

    // Deleting a record that is already a tombstone, or an id that is not there, does nothing: the
    // stamp stays 20 instead of 30, with no event and no new version.
    db.Delete("completion", b->Id, 30);
    db.Delete("completion", "c_none", 30);
    EXPECT_EQ(db.Get("completion", b->Id)->UpdatedAt, 20);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(db.Version(), before + 1);
}

TEST(Db, IndexesSkipEmptyTextsAndOtherKinds) {
    Db db;
    auto odd = Completion("t_1", "x");  // misc partition, still indexed by its text
    // This completion has no task id. It is listed under its day, but must not turn up under the
    // empty task id checked below.
    auto noTask = std::make_shared<Doc>("completion", "c_2");
    noTask->Set("day", "2024-05-02");
    // Has both fields that the lists are built from, but is a task, so neither list may take it.
    auto task = MakeDoc("task", "t_2", R"({"day":"2024-05-02","taskId":"t_2"})");
    db.Put(odd, 1);
    db.Put(noTask, 1);
    db.Put(task, 1);
    EXPECT_EQ(Ids(db.CompletionsOf("t_1")), (std::vector<std::string>{odd->Id}));
    EXPECT_EQ(Ids(db.CompletionsOn(Day("2024-05-02"))), (std::vector<std::string>{"c_2"}));
    EXPECT_TRUE(db.CompletionsOf("").empty());
    EXPECT_TRUE(db.CompletionsOf("t_2").empty());
    // Compares addresses: an unknown task gets a reference to the shared empty list, so a lookup
    // has no need to create an entry for it.
    EXPECT_EQ(&db.CompletionsOf("t_none"), &Db::EmptyList);
    EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"completion-misc", "completion-2024-05", "task"}));
}

// An unsynced local edit gives way when the remote stamp is at least its own: against 100, a 99 is
// refused while 100 and 101 are taken. A synced record gives way when the stamp or the deleted
// flag differs, so even an older 90 is taken.
TEST(Db, ApplyRemoteMergeRules) {
    struct Row {
        const char* name;
        bool hasLocal, localUnsynced, localDeleted;
        std::int64_t remoteStamp;
        bool remoteDeleted;
        bool want;
    };
    const Row rows[] = {
        {"unsynced local is newer", true, true, false, 99, false, false},
        {"unsynced local loses a tie", true, true, false, 100, false, true},
        {"unsynced local loses to newer", true, true, false, 101, false, true},
        {"synced and the same", true, false, false, 100, false, false},
        {"synced, same stamp, now deleted", true, false, false, 100, true, true},
        {"synced and older remote", true, false, false, 90, false, true},
        {"synced tombstone, same", true, false, true, 100, true, false},
        {"no local copy", false, false, false, 5, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Db db;
        DocPtr local;
        if (r.hasLocal) {
            local = Completion("t_1", "2024-05-01");
            local->UpdatedAt = 100;
            local->Deleted = r.localDeleted;
            db.Load(local);
            // Load does not mark anything unsynced, so a pending local edit has to be set up by
            // hand.
            if (r.localUnsynced) db.Unsynced.insert("completion/" + local->Id);
        }
        auto remote = Completion("t_1", "2024-05-01");
        remote->UpdatedAt = r.remoteStamp;
        remote->CreatedAt = 7;
        remote->Deleted = r.remoteDeleted;
        int events = 0;
        // Adds 1 for the very object that was applied and 100 for another one, so a sum of 1
        // proves a single event with the right document.
        db.Changed.Add([&](const DocPtr& d) { events += d == remote ? 1 : 100; });

        EXPECT_EQ(db.ApplyRemote(remote), r.want);
        const std::string key = "completion/" + remote->Id;
        if (r.want) {
            EXPECT_EQ(db.Get("completion", remote->Id), remote);
            EXPECT_EQ(remote->UpdatedAt, r.remoteStamp);  // taken with the stamps it came with
            // A copy that is taken ends the pending local edit, because the record now holds what
            // the service has. It still has to be written to its file.
            EXPECT_EQ(db.Unsynced.count(key), 0u);
            EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"completion-2024-05"}));
            EXPECT_EQ(db.Version(), 1);
            EXPECT_EQ(events, 1);
            // A tombstone from the service is stored and can be read with Get, but leaves the task
            // list just as a local delete does.
            EXPECT_EQ(db.CompletionsOf("t_1").size(), r.remoteDeleted ? 0u : 1u);
        } else {
            // A refused copy changes nothing: the same local object stays, and a pending edit is
            // still waiting to be sent.
            EXPECT_EQ(db.Get("completion", remote->Id), local);
            EXPECT_EQ(db.Unsynced.count(key), r.localUnsynced ? 1u : 0u);
            EXPECT_TRUE(db.UnsavedPartitions.empty());
            EXPECT_EQ(db.Version(), 0);
            EXPECT_EQ(events, 0);
        }
    }
    Db db;
    EXPECT_FALSE(db.ApplyRemote(nullptr));
}

// The caller passes the stamp of the copy it sent. With 99 against a stored 100 the key stays
// unsynced, so an edit made while an older copy was under way is still sent later. An unknown id
// is accepted without effect.
TEST(Db, MarkSyncedNeedsTheSentStamp) {
    Db db;
    auto doc = MakeDoc("goal", "g_1");
    db.Put(doc, 100);
    db.MarkSynced("goal", "g_1", 99);
    EXPECT_EQ(db.Unsynced.count("goal/g_1"), 1u);
    db.MarkSynced("goal", "g_none", 100);
    db.MarkSynced("goal", "g_1", 100);
    EXPECT_TRUE(db.Unsynced.empty());
}

TEST(Db, LoadKeepsTheNewerCopyAndNoBookkeeping) {
    Db db;
    int events = 0;
    db.Changed.Add([&](const DocPtr&) { ++events; });
    auto first = Completion("t_1", "2024-05-01");
    first->UpdatedAt = 50;
    auto second = Completion("t_1", "2024-05-01");
    second->UpdatedAt = 50;
    // Has the same id as the first copy but another day, so replacing the first must also take it
    // out of the old day list.
    second->Set("day", "2024-05-02");
    auto older = Completion("t_1", "2024-05-01");
    older->UpdatedAt = 49;
    db.Load(first);
    db.Load(second);  // a tie goes to the later copy
    // Stamp 49 is below the stored 50, so this copy is dropped and the record stays on May 2.
    db.Load(older);
    db.Load(nullptr);
    EXPECT_EQ(db.Get("completion", first->Id), second);
    EXPECT_TRUE(db.CompletionsOn(Day("2024-05-01")).empty());
    EXPECT_EQ(db.CompletionsOn(Day("2024-05-02")).size(), 1u);
    EXPECT_EQ(db.CompletionsOf("t_1").size(), 1u);
    EXPECT_EQ(db.Version(), 0);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(db.UnsavedPartitions.empty());
    EXPECT_TRUE(db.Unsynced.empty());
}

// Loads the same documents one by one into one store and as a span into another, then requires
// equal results. The loop gives the calls with a span their expected values, so a change to either
// way of loading must keep the two in step.
TEST(Db, LoadingAFileAtOnceMatchesLoadingEachRecord) {
    // Enough completions to grow the id table, days that come back after another, repeated ids with
    // newer, equal and older stamps, a record nested too deeply, nulls and another kind.
    std::vector<DocPtr> docs;
    auto add = [&](DocPtr doc, std::int64_t stamp) {
        doc->UpdatedAt = stamp;
        docs.push_back(std::move(doc));
    };
    // Ids come from task and day, so these 40 records have just 14 ids, 7 tasks by 2 days. The
    // repeats carry the same stamp, which makes the later copy win.
    for (int i = 0; i < 40; ++i)
        add(Completion("t_" + std::to_string(i % 7), i % 3 == 1 ? "2024-05-02" : "2024-05-01"), 10);
    // Against the stored stamp 10, the 11 wins as newer, the next 10 wins as a tie and the 9 is
    // dropped.
    add(Completion("t_1", "2024-05-01"), 11);
    add(Completion("t_2", "2024-05-01"), 10);
    add(Completion("t_3", "2024-05-01"), 9);
    add(Completion("t_4", "2024-06-01"), 10);
    docs.push_back(nullptr);
    // 80 levels is over the limit of 61, so this record must be left out without stopping the load
    // of those after it.
    add(std::make_shared<Doc>("completion", "c_deep", Nested(80)), 20);
    add(MakeDoc("goal", "g_1"), 10);
    add(MakeDoc("goal", "g_1"), 12);

    Db each, once;
    // Makes the stores start with a record in them, since loading a span must add to what is there
    // and not replace it.
    auto held = Completion("t_0", "2024-05-03");  // a record from an earlier file
    for (Db* db : {&each, &once}) db->Load(held);
    for (const auto& doc : docs) each.Load(doc);
    once.Load(std::span<const DocPtr>(docs));

    // Collects the pointers in walk order. Both stores are given the same objects, so equal
    // vectors mean the same winning copies in the same places, not just equal data.
    auto all = [](const Db& db) {
        std::vector<DocPtr> out;
        for (const auto& d : db.Everything()) out.push_back(d);
        return out;
    };
    EXPECT_EQ(all(once), all(each));
    EXPECT_EQ(once.Get("completion", "c_deep"), nullptr);
    for (const char* day : {"2024-05-01", "2024-05-02", "2024-05-03", "2024-06-01"})
        EXPECT_EQ(once.CompletionsOn(Day(day)), each.CompletionsOn(Day(day))) << day;
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(once.CompletionsOf("t_" + std::to_string(t)), each.CompletionsOf("t_" + std::to_string(t))) << t;
    for (const char* part : {"completion-2024-05", "completion-2024-06", "goal"})
        EXPECT_EQ(once.DocsInPartition(part), each.DocsInPartition(part)) << part;
    EXPECT_EQ(once.Version(), 0);
    EXPECT_TRUE(once.UnsavedPartitions.empty());
}

// Reading the settings of an empty store creates them with stamp 0 and stores them, but a read is
// no edit: there is no mark and no new version. HasRealSettings stays false until a Put, which
// tells defaults from settings that were saved.
TEST(Db, SettingsAreInsertedUnstamped) {
    Db db;
    SettingsV s = db.Settings();
    EXPECT_EQ(s.D->Kind, "settings");
    EXPECT_EQ(s.D->Id, "settings");
    EXPECT_EQ(s.D->UpdatedAt, 0);
    EXPECT_EQ(s.Lang(), "fa");
    // The second call must return the same document. Otherwise callers would hold separate
    // defaults.
    EXPECT_EQ(db.Settings().D, s.D);
    EXPECT_FALSE(db.HasRealSettings());
    EXPECT_TRUE(db.UnsavedPartitions.empty());
    EXPECT_TRUE(db.Unsynced.empty());
    EXPECT_EQ(db.Version(), 0);
    SettingsV edit(s.D->Copy());
    edit.SetLang("en");
    db.Put(edit.D, 5);
    EXPECT_TRUE(db.HasRealSettings());
    EXPECT_EQ(db.Settings().Lang(), "en");
}

// Tasks are sorted by order and then by CreatedAt, not by insertion: t_early with 100 comes before
// t_late with 300 though it was put second. Archived tasks appear on request, deleted ones in
// neither list.
TEST(Db, TasksByOrderThenCreation) {
    Db db;
    auto put = [&](const char* id, const char* data, std::int64_t created) {
        auto doc = MakeDoc("task", id, data);
        // Set before the Put, which keeps a positive CreatedAt. Without it these tasks would get
        // the same time, 1000, and the tie would not be tested.
        doc->CreatedAt = created;
        db.Put(doc, 1000);
    };
    put("t_late", R"({"order":1})", 300);
    put("t_early", R"({"order":1})", 100);
    put("t_first", R"({"order":0.5})", 900);
    put("t_none", "{}", 950);  // no order reads 0
    put("t_arch", R"({"order":-1,"archived":true})", 10);
    put("t_gone", R"({"order":-2})", 10);
    db.Delete("task", "t_gone", 2000);
    std::vector<std::string> ids;
    for (const auto& t : db.Tasks()) ids.push_back(t.Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"t_none", "t_first", "t_early", "t_late"}));
    ids.clear();
    for (const auto& t : db.Tasks(true)) ids.push_back(t.Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"t_arch", "t_none", "t_first", "t_early", "t_late"}));
    // A lookup by id finds an archived task without being asked for archived ones, but gives
    // nothing for a tombstone.
    ASSERT_TRUE(db.Task("t_arch"));
    EXPECT_TRUE(db.Task("t_arch")->Archived());
    EXPECT_FALSE(db.Task("t_gone"));
    EXPECT_FALSE(db.Task("t_nothing"));
}

// Handlers run in the order they were added, and a throw ends the round: the one before it has
// run, the one after it has not. The error does not leave Put, and the record is stored by then.
TEST(Db, FailingHandlerStopsOnlyItsOwnRound) {
    Db db;
    int before = 0, after = 0;
    db.Changed.Add([&](const DocPtr&) { ++before; });
    db.Changed.Add([&](const DocPtr&) { throw std::runtime_error("handler"); });
    std::size_t last = db.Changed.Add([&](const DocPtr&) { ++after; });
    EXPECT_NO_THROW(db.Put(MakeDoc("goal", "g_1"), 1));
    EXPECT_NO_THROW(db.Put(MakeDoc("goal", "g_2"), 2));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(db.Count("goal"), 2u);
    // Add returns the number that Remove takes. The throwing handler stays in place, so the third
    // Put still has an error to contain.
    db.Changed.Remove(last);
    EXPECT_NO_THROW(db.Put(MakeDoc("goal", "g_3"), 3));
    EXPECT_EQ(before, 3);
}

// Known kinds come first in a fixed order, so task stands before goal though a goal was put
// earlier, and other kinds follow. Everything includes tombstones, while All and Count leave them
// out unless asked.
TEST(Db, WalksKeepInsertionAndKindOrder) {
    Db db;
    db.Put(MakeDoc("zzz", "z_1"), 1);  // a kind of its own, after the sixteen
    db.Put(MakeDoc("goal", "g_2"), 1);
    db.Put(MakeDoc("task", "t_1"), 1);
    db.Put(MakeDoc("goal", "g_1"), 1);
    db.Put(MakeDoc("goal", "g_2", R"({"x":1})"), 2);  // replacing keeps the place
    db.Delete("goal", "g_1", 3);
    EXPECT_EQ(IdsOf(db.Everything()), (std::vector<std::string>{"task:t_1", "goal:g_2", "goal:g_1", "zzz:z_1"}));
    EXPECT_EQ(IdsOf(db.All("goal")), (std::vector<std::string>{"goal:g_2"}));
    EXPECT_EQ(IdsOf(db.All("goal", true)), (std::vector<std::string>{"goal:g_2", "goal:g_1"}));
    EXPECT_TRUE(IdsOf(db.All("nothing")).empty());
    EXPECT_EQ(db.Count("goal"), 1u);
    EXPECT_EQ(db.Count("goal", true), 2u);
    EXPECT_EQ(db.Count("nothing", true), 0u);
    EXPECT_EQ(db.Get("goal", "g_2")->L("x"), 1);
    EXPECT_EQ(db.Get("goal", "g_9"), nullptr);
    EXPECT_EQ(db.Get("nothing", "g_2"), nullptr);

    // Deleted records are skipped at the start, middle and end of a walk.
    Db gaps;
    for (const char* id : {"a", "b", "c", "d"}) gaps.Put(MakeDoc("task", id), 1);
    // Leaves a single live record with one deleted before it and two after, so a walk must skip at
    // its start and also stop properly behind its last hit.
    for (const char* id : {"a", "c", "d"}) gaps.Delete("task", id, 2);
    EXPECT_EQ(IdsOf(gaps.All("task")), (std::vector<std::string>{"task:b"}));
}

TEST(Db, DocsInPartitionAndClear) {
    Db db;
    db.Put(Completion("t_1", "2024-05-01"), 1);
    db.Put(Completion("t_1", "2024-06-01"), 1);
    db.Put(Completion("t_2", "2024-05-03"), 1);
    db.Put(MakeDoc("task", "t_1"), 1);
    db.Put(MakeDoc("task", "t_2"), 1);
    db.Delete("completion", "c_t_2_2024-05-03", 2);
    db.Delete("task", "t_2", 2);
    // Tombstones are part of a partition: its file has to keep them, or a deleted record would be
    // forgotten on the next load.
    EXPECT_EQ(Ids(db.DocsInPartition("completion-2024-05")),
              (std::vector<std::string>{"c_t_1_2024-05-01", "c_t_2_2024-05-03"}));
    EXPECT_EQ(Ids(db.DocsInPartition("task")), (std::vector<std::string>{"t_1", "t_2"}));
    EXPECT_TRUE(db.DocsInPartition("completion-2024-07").empty());

    // A record that changes month keeps its place in the walk order of its new month.
    auto moved = db.Get("completion", "c_t_1_2024-05-01")->Copy();
    // The record was put before the June one, so it is listed first in June although it arrived
    // there later.
    moved->Set("day", "2024-06-09");
    db.Put(moved, 3);
    auto loaded = db.Get("completion", "c_t_2_2024-05-03")->Copy();
    loaded->Set("day", "x");
    loaded->UpdatedAt = 100;
    // Load can move a record between partitions as well. Stamp 100 beats the stored 2, and the day
    // "x" is too short for a month, so the record lands in completion-misc.
    db.Load(loaded);
    EXPECT_EQ(Ids(db.DocsInPartition("completion-2024-06")),
              (std::vector<std::string>{"c_t_1_2024-05-01", "c_t_1_2024-06-01"}));
    EXPECT_TRUE(db.DocsInPartition("completion-2024-05").empty());
    EXPECT_EQ(Ids(db.DocsInPartition("completion-misc")), (std::vector<std::string>{"c_t_2_2024-05-03"}));
    auto both = db.DocsInPartitions({"task", "completion-misc", "completion-1999-01"});
    EXPECT_EQ(Ids(both["task"]), (std::vector<std::string>{"t_1", "t_2"}));
    EXPECT_EQ(Ids(both["completion-misc"]), (std::vector<std::string>{"c_t_2_2024-05-03"}));
    EXPECT_TRUE(both["completion-1999-01"].empty());

    int events = 0;
    db.Changed.Add([&](const DocPtr&) { ++events; });
    std::int32_t v = db.Version();
    db.Clear();
    // A clear raises the version by one, so a reader comparing versions notices it, but it sends
    // no event for the records that vanish.
    EXPECT_EQ(db.Version(), v + 1);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(IdsOf(db.Everything()).empty());
    EXPECT_TRUE(db.CompletionsOf("t_1").empty());
    // The marks go with the records, since there is nothing left to save or send. Edits that were
    // not yet written are dropped too.
    EXPECT_TRUE(db.UnsavedPartitions.empty());
    EXPECT_TRUE(db.Unsynced.empty());
    // The kind maps stay, so the kind order survives a clear.
    db.Put(MakeDoc("goal", "g_1"), 5);
    db.Put(MakeDoc("task", "t_1"), 5);
    EXPECT_EQ(IdsOf(db.Everything()), (std::vector<std::string>{"task:t_1", "goal:g_1"}));
}

}  // namespace
