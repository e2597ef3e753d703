#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Db.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/LogEntry.h"

namespace Tavrel::Core {

// The device files of one user under one root folder: the Db's partitions, the sync bookkeeping
// ("meta.json"), the outbox of log entries the service has not taken yet, one activity log per UTC
// month and the photo folder. Files are compact JSON replaced atomically (".tmp", fsync, rename),
// so a crash leaves either the old or the new file, and the folder is synced after the renames
// that later writes depend on (the unsynced keys before the records, those before the cursor). Failures land in LastError and a false result;
// nothing here throws for a file problem. Main thread only.
class Store {
public:
    static constexpr std::size_t OutboxLimit = 20000;
    using NowFn = std::function<std::int64_t()>;
    using Filter = std::function<bool(const LogEntry&)>;

    // Creates the root folder. `now` gives Unix milliseconds (the system clock when empty); every
    // file operation goes through `files`.
    Store(std::filesystem::path root, Db& db, NowFn now = nullptr,
          FileSystem& files = FileSystem::Disk());

    std::deque<LogEntry> Outbox;  // oldest first
    std::int64_t Cursor = 0;      // the service's sync cursor; 0 = never synced
    std::string LastError;

    const std::filesystem::path& Root() const { return root_; }
    // The "photos" folder, created when missing.
    std::filesystem::path PhotoDir();
    bool Dirty() const;

    // Reads every partition file (and a ".tmp" left by an interrupted first write), the meta and
    // the outbox; returns the number of records handed to Db::Load. Every file is read as UTF-8
    // text, ill-formed bytes becoming U+FFFD. When records load but "meta.json" is missing,
    // damaged or unreadable, every record counts as unsynced and the cursor stays 0.
    int LoadAll();
    // Writes what changed; true only when every write it attempted succeeded. A failed file stays
    // marked and is tried again by the next Save.
    bool Save();
    void AppendLog(const LogEntry& entry);
    void Acknowledge(std::span<const std::string> ids);
    void Acknowledge(const std::unordered_set<std::string>& ids);
    void MarkMetaDirty() { metaDirty_ = true; }
    // Newest first, at most `limit` entries that pass `filter` (every entry when it is empty).
    std::vector<LogEntry> RecentLogs(int limit, const Filter& filter = nullptr);
    // The live list of one month ("yyyy-MM"), read from its file on first use.
    std::vector<LogEntry>& LogMonth(const std::string& month);
    static std::string MonthOf(std::int64_t at);
    std::string ExportJson();
    // Deletes the data files (photos and quarantined files stay) and empties memory and the Db.
    void Wipe();

    // Letters, digits and "-" stay, every other UTF-16 unit becomes "_", so a name can never
    // leave the folder.
    static std::string Safe(std::string_view name);
    // Null for a missing, unreadable or unparsable file; an unparsable one is moved aside to its
    // name + ".broken-" + Unix ms, with "-1", "-2", ... added when an earlier copy holds that name.
    Json ReadJson(const std::filesystem::path& path);
    bool WriteJson(const std::filesystem::path& path, const Json& value);

private:
    enum class ReadState { Missing, Unreadable, Broken, Ok };
    struct ReadResult {
        ReadState state = ReadState::Missing;
        Json value;
    };

    ReadResult Read(const std::filesystem::path& path);
    bool Write(const std::filesystem::path& path, const Json& value);
    // Puts the renames done so far on the disk before anything that depends on them is written.
    bool Barrier();
    void Fail(std::string_view what, const std::filesystem::path& path, int err);
    std::filesystem::path PathOf(std::string_view name) const { return root_ / std::string(name); }

    int LoadPartition(const Json& file);
    void LoadMeta(const Json& file, bool merge);
    void LoadOutbox(const Json& file, bool merge);
    // False while a file that exists could not be read: writing it would replace what it holds
    // with only what is in memory. Re-reads it and merges what it holds once it reads.
    bool Writable(const std::string& name);
    bool WriteMeta(std::int64_t cursor);
    bool SyncFolder();
    std::vector<std::string> ListFiles(int& err);
    static bool IsMonthKey(std::string_view month);
    static std::string MonthFile(std::string_view month);

    std::filesystem::path root_;
    Db& db_;
    NowFn now_;
    FileSystem& fs_;
    bool metaDirty_ = false;
    bool outboxDirty_ = false;
    std::int64_t savedCursor_ = 0;  // the cursor "meta.json" holds
    std::unordered_map<std::string, std::vector<LogEntry>> logMonths_;
    std::unordered_set<std::string> dirtyMonths_;
    std::unordered_set<std::string> unreadable_;  // file names that exist but could not be read
    bool renamed_ = false;                        // the folder needs an fsync
    std::string buffer_;                          // file text while LoadAll runs
    std::vector<DocPtr> read_;                    // a file's records on their way to the store
    bool keepBuffer_ = false;
};

}  // namespace Tavrel::Core
