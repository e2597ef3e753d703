#include "core/Store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <utility>

#include "core/Days.h"
#include "core/J.h"
#include "core/LetterOrDigit.h"
#include "core/Utf16.h"
#include "core/Utf8.h"

namespace Tavrel::Core {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kMeta = "meta.json";
constexpr std::string_view kOutbox = "outbox.json";
constexpr std::string_view kTmp = ".tmp";
constexpr std::string_view kDocsPrefix = "docs-";
constexpr std::string_view kLogPrefix = "log-";
constexpr std::string_view kJson = ".json";

std::int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool Matches(std::string_view name, std::string_view prefix, std::string_view suffix) {
    return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

std::string WithSuffix(const fs::path& path, std::string_view suffix) {
    std::string s = path.string();
    s.append(suffix);
    return s;
}

std::string FileName(const fs::path& path) { return path.filename().string(); }

MapPtr Versioned() {
    auto m = Json::NewMap(3);
    m->Set("v", 1);
    return m;
}

ListPtr LogList(const std::vector<LogEntry>& entries) {
    auto list = Json::NewList(entries.size());
    for (const auto& e : entries) list->push_back(e.ToJson());
    return list;
}

template <class Entries>
ListPtr OutboxList(const Entries& entries) {
    auto list = Json::NewList(entries.size());
    for (const auto& e : entries) list->push_back(e.ToJson());
    return list;
}

void ReadLogs(const Json& file, std::vector<LogEntry>& into) {
    if (!file.IsMap()) return;
    ListPtr logs = J::List(file.AsMap(), "logs");
    if (!logs) return;
    into.reserve(into.size() + logs->size());
    for (const auto& item : *logs)
        if (item.IsMap())
            if (auto e = LogEntry::FromJson(item.AsMap())) into.push_back(std::move(*e));
}
}  // namespace

Store::Store(fs::path root, Db& db, NowFn now, FileSystem& files)
    : root_(std::move(root)), db_(db), now_(std::move(now)), fs_(files) {
    if (!now_) now_ = SystemNow;
    if (int err = fs_.MakeFolders(root_.string())) Fail("create", root_, err);
}

fs::path Store::PhotoDir() {
    fs::path dir = root_ / "photos";
    if (int err = fs_.MakeFolders(dir.string())) Fail("create", dir, err);
    return dir;
}

// Whatever sits under a data file's name is listed, so that something in its place that cannot be
// read is reported, not overwritten.
std::vector<std::string> Store::ListFiles(int& err) {
    std::vector<std::string> names;
    err = fs_.List(root_.string(), names);
    return names;
}

bool Store::Dirty() const {
    return !db_.UnsavedPartitions.empty() || metaDirty_ || outboxDirty_ || !dirtyMonths_.empty();
}

void Store::Fail(std::string_view what, const fs::path& path, int err) {
    LastError.assign(what).append(" ").append(FileName(path)).append(": ").append(std::strerror(err));
}

// ---- reading and writing one file ----

Store::ReadResult Store::Read(const fs::path& path) {
    const std::string file = path.string();
    // LoadAll reads into one buffer that keeps its capacity from file to file: a large block freed
    // after every file would make the allocator sweep all the small ones each time.
    std::string local;
    std::string& text = keepBuffer_ ? buffer_ : local;
    int err = fs_.Read(file, text);
    if (err == ENOENT) {
        // Only an interrupted first write leaves a ".tmp" without its file; it is all there is.
        std::string tmp = WithSuffix(path, kTmp);
        err = fs_.Rename(tmp, file);
        if (err == ENOENT) return {ReadState::Missing, {}};
        if (err != 0) {
            Fail("recover", tmp, err);
            return {ReadState::Unreadable, {}};
        }
        renamed_ = true;
        err = fs_.Read(file, text);
    }
    if (err != 0) {
        Fail("read", path, err);
        return {ReadState::Unreadable, {}};
    }

    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);  // read as UTF-8 text, mark or not
    std::string decoded;
    if (!Utf8::IsValid(body)) body = decoded = Utf8::Decode(body);
    Json value = Json::TryParse(body);
    if (!value.IsNull()) return {ReadState::Ok, std::move(value)};

    // An earlier quarantine at the same clock reading (a clock that restarts, a fixed one) keeps
    // its name; this one takes the next free counter. Each taken name is a file, so this ends.
    const std::string first = WithSuffix(path, ".broken-" + std::to_string(now_()));
    std::string aside = first;
    for (std::uint64_t n = 1; (err = fs_.MoveAside(file, aside)) == EEXIST; ++n)
        aside = first + "-" + std::to_string(n);
    if (err == 0) renamed_ = true;
    LastError = "broken file: " + FileName(path);
    return {ReadState::Broken, {}};
}

bool Store::Write(const fs::path& path, const Json& value) {
    const std::string text = Json::Write(value);
    const std::string tmp = WithSuffix(path, kTmp);
    FileSystem::Handle file = -1;
    int err = fs_.Create(tmp, file);
    if (err != 0) {
        Fail("write", tmp, err);
        return false;
    }
    err = fs_.Write(file, text);
    // The data must be on the disk before the name points at it, or a power cut could leave the
    // new name on an empty file.
    if (err == 0) err = fs_.Sync(file);
    int closed = fs_.Close(file);
    if (err == 0) err = closed;
    if (err == 0) err = fs_.Rename(tmp, path.string());
    if (err != 0) {
        fs_.Remove(tmp);  // a half-written ".tmp" must never be taken for the file later
        Fail("write", path, err);
        return false;
    }
    renamed_ = true;
    return true;
}

bool Store::SyncFolder() {
    if (int err = fs_.SyncFolder(root_.string())) {
        Fail("sync", root_, err);
        return false;
    }
    renamed_ = false;
    return true;
}

bool Store::Barrier() { return !renamed_ || SyncFolder(); }

Json Store::ReadJson(const fs::path& path) { return Read(path).value; }

bool Store::WriteJson(const fs::path& path, const Json& value) {
    if (!Write(path, value)) return false;
    SyncFolder();
    return true;
}

// ---- file contents ----

int Store::LoadPartition(const Json& file) {
    if (!file.IsMap()) return 0;
    ListPtr docs = J::List(file.AsMap(), "docs");
    if (!docs) return 0;
    // The list keeps its room from file to file, as the text buffer does.
    read_.clear();
    read_.reserve(docs->size());
    for (const auto& item : *docs)
        if (item.IsMap())
            if (DocPtr doc = Doc::TakeFromWire(item.AsMap())) read_.push_back(std::move(doc));  // the parsed file is freed next
    int count = static_cast<int>(read_.size());
    db_.Load(std::move(read_));  // leaves the list empty, its room kept
    return count;
}

void Store::LoadMeta(const Json& file, bool merge) {
    if (!file.IsMap()) return;
    const MapPtr& meta = file.AsMap();
    savedCursor_ = J::ToLong(J::Get(meta, "cursor"));
    // A cursor the service client moved since start-up is newer than the file's.
    if (!merge || !metaDirty_) Cursor = savedCursor_;
    std::vector<std::string> keys = J::Strings(meta, "unsynced");
    db_.Unsynced.reserve(db_.Unsynced.size() + keys.size());
    for (auto& key : keys) db_.Unsynced.insert(std::move(key));
}

void Store::LoadOutbox(const Json& file, bool merge) {
    std::vector<LogEntry> read;
    ReadLogs(file, read);
    if (!merge) {
        Outbox.insert(Outbox.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return;
    }
    std::unordered_set<std::string> held;
    for (const auto& e : Outbox) held.insert(e.Id);
    std::deque<LogEntry> older;
    for (auto& e : read)
        if (!held.count(e.Id)) older.push_back(std::move(e));
    Outbox.insert(Outbox.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
}

bool Store::Writable(const std::string& name) {
    if (!unreadable_.count(name)) return true;
    ReadResult r = Read(PathOf(name));
    if (r.state == ReadState::Unreadable) return false;
    unreadable_.erase(name);
    if (r.state != ReadState::Ok) return true;
    if (name.starts_with(kDocsPrefix)) {
        LoadPartition(r.value);
    } else if (name == kMeta) {
        LoadMeta(r.value, true);
    } else if (name == kOutbox) {
        LoadOutbox(r.value, true);
    } else if (name.starts_with(kLogPrefix)) {
        std::string month = name.substr(kLogPrefix.size(), name.size() - kLogPrefix.size() - kJson.size());
        std::vector<LogEntry> older;
        ReadLogs(r.value, older);
        auto& list = logMonths_[month];
        list.insert(list.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    }
    return true;
}

bool Store::WriteMeta(std::int64_t cursor) {
    auto meta = Versioned();
    meta->Set("cursor", cursor);
    auto keys = Json::NewList(db_.Unsynced.size());
    for (const auto& key : db_.Unsynced) keys->push_back(key);
    meta->Set("unsynced", keys);
    if (!Write(PathOf(kMeta), Json(meta))) return false;
    savedCursor_ = cursor;
    return true;
}

// ---- public operations ----

int Store::LoadAll() {
    keepBuffer_ = true;
    int err = 0;
    std::vector<std::string> names = ListFiles(err);
    if (err) Fail("list", root_, err);
    std::unordered_set<std::string> present(names.begin(), names.end());

    std::vector<std::string> partitions;
    std::unordered_set<std::string> seen;
    for (const auto& name : names) {
        std::string file;
        if (Matches(name, kDocsPrefix, kJson)) {
            file = name;
        } else if (Matches(name, kDocsPrefix, ".json.tmp")) {
            file = name.substr(0, name.size() - kTmp.size());
            if (present.count(file)) continue;  // the file itself is the good copy
        } else {
            continue;
        }
        if (seen.insert(file).second) partitions.push_back(std::move(file));
    }

    int count = 0;
    for (const auto& name : partitions) {
        ReadResult r = Read(PathOf(name));
        if (r.state == ReadState::Unreadable) unreadable_.insert(name);
        else if (r.state == ReadState::Ok) count += LoadPartition(r.value);
    }

    ReadResult meta = Read(PathOf(kMeta));
    if (meta.state == ReadState::Unreadable) unreadable_.insert(std::string(kMeta));
    bool intact = meta.state == ReadState::Ok && meta.value.IsMap() && J::List(meta.value.AsMap(), "unsynced");
    if (intact) {
        LoadMeta(meta.value, false);
    } else if (meta.state != ReadState::Missing || count > 0) {
        // Records without the file that says which of them are unsynced: each counts as unsynced,
        // since one sent twice is harmless while one taken for synced loses to the service's older
        // copy. The cursor stays 0, so the next sync pulls everything. A file that can be written
        // is written again at the next save, or the next start would find nothing to go by.
        for (const auto& doc : db_.Everything())
            if (doc->UpdatedAt > 0) db_.Unsynced.insert(Db::Key(doc->Kind, doc->Id));  // 0: never stored
        if (meta.state != ReadState::Unreadable) metaDirty_ = true;
    }

    ReadResult outbox = Read(PathOf(kOutbox));
    if (outbox.state == ReadState::Unreadable) unreadable_.insert(std::string(kOutbox));
    else if (outbox.state == ReadState::Ok) LoadOutbox(outbox.value, false);

    db_.UnsavedPartitions.clear();
    keepBuffer_ = false;
    std::string().swap(buffer_);
    std::vector<DocPtr>().swap(read_);
    return count;
}

bool Store::Save() {
    bool ok = true;

    // A partition file that could not be read at start-up is merged in as soon as it reads.
    std::vector<std::string> pending(unreadable_.begin(), unreadable_.end());
    for (const auto& name : pending)
        if (name.starts_with(kDocsPrefix)) Writable(name);

    std::vector<std::string> snapshot(db_.UnsavedPartitions.begin(), db_.UnsavedPartitions.end());

    // The unsynced keys go down before the records they name: a crash in between must not leave
    // a changed record on disk that looks synced and would lose to an older service copy. The
    // cursor stays at its saved value until the records it covers are written.
    bool metaFirst = false;
    if (!snapshot.empty()) {
        metaFirst = Writable(std::string(kMeta)) && WriteMeta(savedCursor_) && Barrier();
        if (!metaFirst) ok = false;
    }

    // Distinct partitions can share a file name once Safe has replaced their odd characters; such
    // a file holds all of them, so that writing one never drops another.
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (const auto& partition : snapshot) {
        std::string stem = Safe(partition);
        auto it = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == stem; });
        if (it == files.end()) files.push_back({std::move(stem), {partition}});
        else it->second.push_back(partition);
    }

    // A name without "_" comes from that one partition alone; all of those are gathered in one walk.
    std::vector<std::string> plain;
    for (const auto& [stem, parts] : files)
        if (parts.size() == 1 && stem.find('_') == std::string::npos) plain.push_back(parts.front());
    auto lists = db_.DocsInPartitions(plain);

    bool docsOk = true;
    for (const auto& [stem, parts] : files) {
        std::string name = std::string(kDocsPrefix) + stem + std::string(kJson);
        if (!Writable(name)) {
            ok = docsOk = false;
            continue;
        }
        Db::DocList docs;
        if (auto it = lists.find(parts.front()); it != lists.end() && parts.size() == 1) {
            docs = std::move(it->second);
        } else {
            for (const auto& doc : db_.Everything())
                if (Safe(Db::PartitionOf(*doc)) == stem) docs.push_back(doc);
        }
        auto file = Versioned();
        file->Set("partition", parts.front());
        auto list = Json::NewList(docs.size());
        for (const auto& doc : docs) list->push_back(doc->ToWire());
        file->Set("docs", list);
        if (Write(PathOf(name), Json(file))) {
            for (const auto& p : parts) db_.UnsavedPartitions.erase(p);
        } else {
            ok = docsOk = false;
        }
    }

    bool metaCurrent = metaFirst && Cursor == savedCursor_;
    if (!metaCurrent && (metaDirty_ || !snapshot.empty())) {
        if (docsOk && Writable(std::string(kMeta)) && Barrier() && WriteMeta(Cursor)) {
            metaCurrent = true;
        } else {
            ok = false;
            metaDirty_ = true;
        }
    }
    if (metaCurrent) metaDirty_ = false;

    if (outboxDirty_) {
        bool written = false;
        if (Writable(std::string(kOutbox))) {  // merges a file that reads again before it is replaced
            auto file = Versioned();
            file->Set("logs", OutboxList(Outbox));
            written = Write(PathOf(kOutbox), Json(file));
        }
        if (written) outboxDirty_ = false;
        else ok = false;
    }

    std::vector<std::string> months(dirtyMonths_.begin(), dirtyMonths_.end());
    for (const auto& month : months) {
        std::string name = MonthFile(month);
        if (name.empty()) {  // not a month key: kept in memory only
            dirtyMonths_.erase(month);
            continue;
        }
        if (!Writable(name)) {
            ok = false;
            continue;
        }
        auto file = Versioned();
        file->Set("logs", LogList(logMonths_[month]));
        if (Write(PathOf(name), Json(file))) dirtyMonths_.erase(month);
        else ok = false;
    }

    // Makes the renames themselves durable before Save reports success.
    if (!Barrier()) ok = false;
    return ok;
}

void Store::AppendLog(const LogEntry& entry) {
    Outbox.push_back(entry);
    while (Outbox.size() > OutboxLimit) Outbox.pop_front();
    outboxDirty_ = true;
    std::string month = MonthOf(entry.At);
    LogMonth(month).push_back(entry);
    dirtyMonths_.insert(std::move(month));
}

void Store::Acknowledge(const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    auto kept = std::remove_if(Outbox.begin(), Outbox.end(), [&](const LogEntry& e) { return ids.count(e.Id) > 0; });
    if (kept == Outbox.end()) return;
    Outbox.erase(kept, Outbox.end());
    outboxDirty_ = true;
}

void Store::Acknowledge(std::span<const std::string> ids) {
    if (ids.empty()) return;
    Acknowledge(std::unordered_set<std::string>(ids.begin(), ids.end()));
}

bool Store::IsMonthKey(std::string_view month) {
    if (month.empty()) return false;
    for (char c : month)
        if (!(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

std::string Store::MonthFile(std::string_view month) {
    if (!IsMonthKey(month)) return {};
    std::string name(kLogPrefix);
    name.append(month).append(kJson);
    return name;
}

std::vector<LogEntry>& Store::LogMonth(const std::string& month) {
    auto it = logMonths_.find(month);
    if (it != logMonths_.end()) return it->second;
    std::vector<LogEntry> list;
    // Only a month key names a file, so no text from outside can reach another path.
    if (std::string name = MonthFile(month); !name.empty()) {
        ReadResult r = Read(PathOf(name));
        if (r.state == ReadState::Unreadable) unreadable_.insert(name);
        else if (r.state == ReadState::Ok) ReadLogs(r.value, list);
    }
    return logMonths_.emplace(month, std::move(list)).first->second;
}

std::vector<LogEntry> Store::RecentLogs(int limit, const Filter& filter) {
    std::vector<LogEntry> out;
    if (limit <= 0) return out;
    std::vector<std::string> months;
    int err = 0;
    for (const auto& name : ListFiles(err))
        if (Matches(name, kLogPrefix, kJson) && name.size() - kJson.size() == 11)
            months.push_back(name.substr(kLogPrefix.size(), 7));
    for (const auto& [month, list] : logMonths_)
        if (std::find(months.begin(), months.end(), month) == months.end()) months.push_back(month);
    std::sort(months.begin(), months.end(), std::greater<>());

    for (const auto& month : months) {
        const auto& list = LogMonth(month);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (filter && !filter(*it)) continue;
            out.push_back(*it);
            if (out.size() >= static_cast<std::size_t>(limit)) return out;
        }
    }
    return out;
}

std::string Store::MonthOf(std::int64_t at) {
    if (at < 0) at = 0;
    std::int64_t day = at / Days::MsPerDay;
    if (day > std::numeric_limits<std::int32_t>::max()) day = std::numeric_limits<std::int32_t>::max();
    std::int32_t y, m, d;
    Days::ToCivil(static_cast<std::int32_t>(day), y, m, d);
    std::string key;
    key.reserve(7);
    Days::AppendYear(key, y);
    key += '-';
    Days::AppendTwoDigits(key, m);
    return key;
}

std::string Store::ExportJson() {
    auto out = Json::NewMap(3);
    out->Set("format", "tavrel-export-1");
    out->Set("exportedAt", now_());
    std::size_t n = 0;
    for (const auto& doc : db_.Everything()) (void)doc, ++n;
    auto docs = Json::NewList(n);
    for (const auto& doc : db_.Everything()) docs->push_back(doc->ToWire());
    out->Set("docs", docs);
    return Json::Write(Json(out));
}

void Store::Wipe() {
    int err = 0;
    for (const auto& name : ListFiles(err)) {
        std::string_view n = name;
        // An interrupted write's ".tmp" goes too, or the next start would bring the file back.
        if (n.ends_with(kTmp)) n.remove_suffix(kTmp.size());
        bool data = Matches(n, kDocsPrefix, kJson) || Matches(n, kLogPrefix, kJson) || n == kMeta || n == kOutbox;
        if (data) fs_.Remove(PathOf(name).string());  // one that will not go is left
    }
    Outbox.clear();
    logMonths_.clear();
    dirtyMonths_.clear();
    unreadable_.clear();
    Cursor = 0;
    savedCursor_ = 0;
    db_.Clear();
}

std::string Store::Safe(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            out += keep ? static_cast<char>(c) : '_';
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = Utf16::Decode(name, i, cp);
        if (len == 0) {  // a stray byte is one unit
            out += '_';
            ++i;
            continue;
        }
        if (cp >= 0x10000) out += "__";  // two surrogates, neither a letter
        else if (IsLetterOrDigit(static_cast<char16_t>(cp))) out.append(name.substr(i, len));
        else out += '_';
        i += len;
    }
    return out;
}

}  // namespace Tavrel::Core
