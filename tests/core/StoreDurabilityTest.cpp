// What a kill cannot show: the store flushes every file before it renames it over the old one, and
// the folder after the renames that later writes depend on, seen through a file system that
// records each step (and fails one on request) on its way to the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "core/Db.h"
#include "core/FileSystem.h"
#include "core/LogEntry.h"
#include "core/Store.h"

using namespace Tavrel::Core;
using namespace StoreTest;

namespace {

constexpr std::int64_t kNow = 1717200000000;  // 2024-06-01T00:00:00Z

class RecordingFiles : public FileSystem {
public:
    std::vector<std::string> Trace;
    std::string Failing;  // the step that fails with EIO instead of reaching the disk, e.g. "sync a.tmp"

    int Read(const std::string& path, std::string& text) override {
        return Step("read " + Name(path), [&] { return disk_.Read(path, text); });
    }
    int Create(const std::string& path, Handle& file) override {
        int err = Step("create " + Name(path), [&] { return disk_.Create(path, file); });
        if (err == 0) open_[file] = Name(path);
        return err;
    }
    int Write(Handle file, std::string_view bytes) override {
        return Step("write " + open_[file], [&] { return disk_.Write(file, bytes); });
    }
    int Sync(Handle file) override {
        return Step("sync " + open_[file], [&] { return disk_.Sync(file); });
    }
    int Close(Handle file) override {
        std::string step = "close " + open_[file];
        int err = disk_.Close(file);  // a failed close still gives the handle back
        Trace.push_back(step);
        return step == Failing ? EIO : err;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step("rename " + Name(from) + " " + Name(to), [&] { return disk_.Rename(from, to); });
    }
    int MoveAside(const std::string& from, const std::string& to) override {
        return Step("move " + Name(from) + " " + Name(to), [&] { return disk_.MoveAside(from, to); });
    }
    int Remove(const std::string& path) override {
        return Step("remove " + Name(path), [&] { return disk_.Remove(path); });
    }
    int SyncFolder(const std::string& path) override {
        return Step("sync folder " + Name(path), [&] { return disk_.SyncFolder(path); });
    }
    int List(const std::string& folder, std::vector<std::string>& names) override {
        return disk_.List(folder, names);
    }
    int MakeFolders(const std::string& path) override { return disk_.MakeFolders(path); }

private:
    static std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

    template <class F>
    int Step(std::string step, F op) {
        Trace.push_back(step);
        return step == Failing ? EIO : op();
    }

    FileSystem& disk_ = FileSystem::Disk();
    std::map<Handle, std::string> open_;
};

LogEntry Entry(std::string id) {
    LogEntry e;
    e.Id = std::move(id);
    e.At = kNow;
    e.Type = "task.done";
    e.Day = "2024-06-01";
    e.Data = Json::NewMap();
    return e;
}

std::vector<std::string> Replaced(const std::string& name) {
    return {"create " + name + ".tmp", "write " + name + ".tmp", "sync " + name + ".tmp", "close " + name + ".tmp",
            "rename " + name + ".tmp " + name};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class StoreDurability : public TempFolder {
protected:
    // A store saved once, then a changed task, a pulled cursor and a new log entry.
    void Change(Db& db, Store& store) {
        db.Put(MakeDoc("task", "t_1"), 1);
        ASSERT_TRUE(store.Save()) << store.LastError;
        auto edit = db.Get("task", "t_1")->Copy();
        edit->Set("title", "Run");
        db.Put(edit, 2);
        store.Cursor = 9;
        store.MarkMetaDirty();
        store.AppendLog(Entry("l_1"));
    }

    RecordingFiles files_;
};

TEST_F(StoreDurability, EachFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
    Db db;
    Store store(root_, db, [] { return kNow; }, files_);
    Change(db, store);
    files_.Trace.clear();
    ASSERT_TRUE(store.Save()) << store.LastError;
    // The unsynced keys are on the disk before the record that needs them, the record before the
    // cursor that says it was pulled, and everything before Save reports success.
    EXPECT_EQ(files_.Trace, Join({Replaced("meta.json"), {"sync folder tavrel"}, Replaced("docs-task.json"),
                                  {"sync folder tavrel"}, Replaced("meta.json"), Replaced("outbox.json"),
                                  Replaced("log-2024-06.json"), {"sync folder tavrel"}}));
    EXPECT_EQ(ReadText(root_ / "meta.json"), R"({"v":1,"cursor":9,"unsynced":["task/t_1"]})");

    files_.Trace.clear();
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(files_.Trace.empty());  // nothing changed, nothing touched
}

TEST_F(StoreDurability, AFailedStepLeavesTheOldFileAndNoTmp) {
    const char* steps[] = {"create docs-task.json.tmp", "write docs-task.json.tmp", "sync docs-task.json.tmp",
                           "close docs-task.json.tmp", "rename docs-task.json.tmp docs-task.json"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        fs::remove_all(root_);
        files_.Failing.clear();
        Db db;
        Store store(root_, db, [] { return kNow; }, files_);
        Change(db, store);
        const std::string before = ReadText(root_ / "docs-task.json");
        files_.Failing = step;
        files_.Trace.clear();
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.LastError, std::string(step).starts_with("create") ? "write docs-task.json.tmp: Input/output error"
                                                                           : "write docs-task.json: Input/output error");
        EXPECT_EQ(ReadText(root_ / "docs-task.json"), before);
        EXPECT_FALSE(fs::exists(root_ / "docs-task.json.tmp"));
        // A record that may not be on the disk keeps the old cursor, and is written again next time.
        EXPECT_EQ(ReadText(root_ / "meta.json"), R"({"v":1,"cursor":0,"unsynced":["task/t_1"]})");
        EXPECT_EQ(db.UnsavedPartitions, (std::unordered_set<std::string>{"task"}));

        files_.Failing.clear();
        EXPECT_TRUE(store.Save()) << store.LastError;
        EXPECT_EQ(ReadText(root_ / "meta.json"), R"({"v":1,"cursor":9,"unsynced":["task/t_1"]})");
        EXPECT_NE(ReadText(root_ / "docs-task.json"), before);
    }
}

TEST_F(StoreDurability, AFailedFolderSyncFailsTheSaveUntilItSucceeds) {
    Db db;
    Store store(root_, db, [] { return kNow; }, files_);
    store.AppendLog(Entry("l_1"));
    files_.Failing = "sync folder tavrel";
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.LastError, "sync tavrel: Input/output error");
    EXPECT_FALSE(store.Dirty());  // the files are written; only their names may not be on the disk yet

    files_.Failing.clear();
    files_.Trace.clear();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(files_.Trace, (std::vector<std::string>{"sync folder tavrel"}));
}

}  // namespace
