#include "core/Db.h"

#include <algorithm>

#include "core/ArgumentNull.h"
#include "core/ArgumentOutOfRange.h"
#include "core/Days.h"
#include "core/Ids.h"
#include "core/J.h"
#include "core/Kinds.h"
#include "core/Sink.h"
#include "core/Utf16.h"

namespace Tavrel::Core {

// One kind's records in first-insertion order, found by id through an open-addressing table of
// 32-bit hash and position pairs: a lookup touches one flat slot array and only the record whose
// hash matches, and no id is stored twice. A replaced record keeps its position. Records are
// never taken out one by one, so the table needs no deletion.
struct Db::KindMap {
    explicit KindMap(std::string_view k)
        : kind(k), scored(ScoreIndex::KindOf(k)), completion(k == Kinds::Completion) {}
    KindMap(const KindMap&) = delete;
    KindMap& operator=(const KindMap&) = delete;

    static std::uint32_t HashOf(std::string_view id) {
        std::size_t h = std::hash<std::string_view>{}(id);
        return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
    }

    // The position of the record with this id, or npos.
    std::size_t Find(std::string_view id, std::uint32_t hash) const {
        if (slots.empty()) return npos;
        std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            std::uint64_t slot = slots[i];
            if (slot == 0) return npos;
            std::size_t at = static_cast<std::uint32_t>(slot) - 1;
            if (static_cast<std::uint32_t>(slot >> 32) == hash && docs[at]->Id == id) return at;
        }
    }

    const DocPtr* Find(std::string_view id) const {
        std::size_t at = Find(id, HashOf(id));
        return at == npos ? nullptr : &docs[at];
    }

    void Append(DocPtr doc, std::uint32_t hash) {
        docs.push_back(std::move(doc));
        if ((docs.size() + 1) * 2 > slots.size()) Grow();
        Place(hash, docs.size() - 1);
    }

    // Room for `more` records, growing as Append would so that a file at a time stays linear.
    void Reserve(std::size_t more) {
        std::size_t need = docs.size() + more;
        if (need > docs.capacity()) docs.reserve(std::max(need, docs.capacity() * 2));
        std::size_t size = std::max<std::size_t>(16, slots.size());
        while ((need + 1) * 2 > size) size *= 2;
        if (size > slots.size()) GrowTo(size);
    }


    void Place(std::uint32_t hash, std::size_t at) {
        std::size_t mask = slots.size() - 1;
        std::size_t i = hash & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = (static_cast<std::uint64_t>(hash) << 32) | static_cast<std::uint32_t>(at + 1);
    }

    // Doubles the table, which stays at most half full; the stored hashes place every slot again.
    void Grow() { GrowTo(std::max<std::size_t>(16, slots.size() * 2)); }

    void GrowTo(std::size_t size) {
        std::vector<std::uint64_t> old = std::move(slots);
        slots.assign(size, 0);
        for (std::uint64_t slot : old)
            if (slot != 0) Place(static_cast<std::uint32_t>(slot >> 32), static_cast<std::uint32_t>(slot) - 1);
    }

    void Clear() {
        docs.clear();
        slots.clear();
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::string kind;
    // Known from the kind, so that storing a record compares no kind names.
    int scored;
    bool completion;
    DocList docs;
    std::vector<std::uint64_t> slots;
};

const Db::DocList Db::EmptyList;

namespace {
constexpr std::string_view kCompletion = Kinds::Completion;
constexpr std::string_view kPartitionPrefix = "completion-";
constexpr std::string_view kMisc = "completion-misc";

// Appends the first `units` UTF-16 units of a UTF-8 text; false when it has fewer. A supplementary
// character cut in half leaves its high surrogate, as the UTF-16 text would.
bool AppendUnits(std::string& out, std::string_view s, std::size_t units) {
    if (s.size() >= units) {
        bool ascii = true;
        for (std::size_t i = 0; i < units; ++i) ascii = ascii && static_cast<unsigned char>(s[i]) < 0x80;
        if (ascii) {
            out.append(s.substr(0, units));
            return true;
        }
    }
    std::size_t start = out.size();
    std::size_t taken = 0, i = 0;
    while (taken < units && i < s.size()) {
        char32_t cp = 0;
        std::size_t len = Utf16::Decode(s, i, cp);
        if (len == 0) {  // a stray byte counts as one unit
            out += s[i++];
            ++taken;
            continue;
        }
        if (cp >= 0x10000) {
            if (taken + 2 > units) {
                Utf16::Append(out, static_cast<char32_t>(0xD800 + ((cp - 0x10000) >> 10)));
                ++taken;
                break;
            }
            taken += 2;
        } else {
            ++taken;
        }
        out.append(s.substr(i, len));
        i += len;
    }
    if (taken < units) {
        out.resize(start);
        return false;
    }
    return true;
}

// A record's data sits three levels inside its partition file ({"docs": [{..., "data": {...}}]}),
// the export and the service's messages; anything deeper would make the reader refuse the whole
// file, and every record in it with this one.
constexpr int kDataDepth = Json::MaxDepth - 3;

// No value lies more than `levels` below the container. The walk stops at the limit, so even data
// that holds itself is refused rather than followed.
bool Within(const Json& v, int levels);

bool Within(const JsonMap& map, int levels) {
    if (map.Empty()) return true;
    if (levels == 0) return false;
    for (const auto& entry : map)
        if (!Within(entry.second, levels - 1)) return false;
    return true;
}

bool Within(const Json& v, int levels) {
    if (v.IsMap()) return Within(*v.AsMap(), levels);
    if (!v.IsList() || v.AsList()->empty()) return true;
    if (levels == 0) return false;
    for (const auto& e : *v.AsList())
        if (!Within(e, levels - 1)) return false;
    return true;
}

bool Fits(const Doc& doc) { return Within(*doc.Data, kDataDepth); }

// The partition of a completion whose "day" text is `day`.
void CompletionPartitionInto(std::string_view day, std::string& out) {
    out.assign(kPartitionPrefix);
    if (!AppendUnits(out, day, 7)) out = kMisc;
}

void PartitionInto(const Doc& doc, std::string& out, std::string& scratch) {
    if (doc.Kind != kCompletion) {
        out = doc.Kind;
        return;
    }
    CompletionPartitionInto(J::View(doc.Data, "day", scratch), out);
}
}  // namespace

// ---- Event ----

std::size_t Db::Event::Add(Handler handler) {
    std::size_t token = next_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void Db::Event::Remove(std::size_t token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if (it->first == token) {
            handlers_.erase(it);
            return;
        }
}

// ---- Docs ----

Db::Docs::iterator::iterator(const std::vector<std::unique_ptr<KindMap>>* kinds, std::size_t kind,
                             std::size_t kindEnd, bool deleted)
    : kinds_(kinds), kind_(kind), kindEnd_(kindEnd), deleted_(deleted) {
    Settle();
}

// Moves to the next record the walk yields (this one included), or to the end.
void Db::Docs::iterator::Settle() {
    while (kind_ < kindEnd_) {
        const DocList& docs = (*kinds_)[kind_]->docs;
        while (at_ < docs.size() && !deleted_ && docs[at_]->Deleted) ++at_;
        if (at_ < docs.size()) return;
        ++kind_;
        at_ = 0;
    }
    at_ = 0;
}

Db::Docs::iterator::reference Db::Docs::iterator::operator*() const { return (*kinds_)[kind_]->docs[at_]; }

Db::Docs::iterator& Db::Docs::iterator::operator++() {
    ++at_;
    Settle();
    return *this;
}

// ---- Db ----

Db::Db() {
    for (auto kind : Kinds::All) MapFor(kind);
    completions_ = Find(kCompletion);
    for (std::size_t k = 0; k < ScoreIndex::KindCount; ++k)
        scored_[k] = Find(ScoreIndex::NameOf(static_cast<ScoreIndex::Kind>(k)));
}

Db::~Db() = default;

std::string Db::Key(std::string_view kind, std::string_view id) {
    std::string key;
    key.reserve(kind.size() + 1 + id.size());
    key.append(kind).append("/").append(id);
    return key;
}

std::string Db::PartitionOf(const Doc& doc) {
    std::string out, scratch;
    PartitionInto(doc, out, scratch);
    return out;
}

Db::KindMap* Db::Find(std::string_view kind) const {
    auto it = kindIndex_.find(kind);
    return it == kindIndex_.end() ? nullptr : it->second;
}

Db::KindMap& Db::MapFor(std::string_view kind) {
    if (last_ && last_->kind == kind) return *last_;  // loading walks one kind at a time
    if (KindMap* map = Find(kind)) return *(last_ = map);
    byKind_.push_back(std::make_unique<KindMap>(kind));
    KindMap* map = byKind_.back().get();
    kindIndex_.emplace(std::string(kind), map);
    return *(last_ = map);
}

DocPtr Db::Get(std::string_view kind, std::string_view id) const {
    const KindMap* map = Find(kind);
    if (!map) return nullptr;
    const DocPtr* doc = map->Find(id);
    return doc ? *doc : nullptr;
}

Db::Docs Db::All(std::string_view kind, bool includeDeleted) const {
    for (std::size_t k = 0; k < byKind_.size(); ++k)
        if (byKind_[k]->kind == kind) return Docs(&byKind_, k, k + 1, includeDeleted);
    return Docs(&byKind_, 0, 0, includeDeleted);
}

std::size_t Db::Count(std::string_view kind, bool includeDeleted) const {
    const KindMap* map = Find(kind);
    if (!map) return 0;
    if (includeDeleted) return map->docs.size();
    std::size_t n = 0;
    for (const auto& doc : map->docs) n += doc->Deleted ? 0 : 1;
    return n;
}

Db::Docs Db::Everything() const { return Docs(&byKind_, 0, byKind_.size(), true); }

const Db::DocList& Db::CompletionsOn(std::int32_t day) const {
    auto it = completionsByDay_.find(std::string_view(Days::Key(day)));
    return it == completionsByDay_.end() ? EmptyList : it->second;
}

// Built from the index's list of places, again only when that has changed since.
const Db::DocList& Db::CompletionsOf(std::string_view taskId) const {
    if (taskId.empty()) return EmptyList;
    const CompletionIndex& index = Completions();
    std::uint32_t task = index.TaskNumber(taskId);
    if (task == CompletionIndex::NoTask) return EmptyList;
    if (task >= taskLists_.size()) taskLists_.resize(task + 1);
    if (!taskLists_[task]) taskLists_[task] = std::make_unique<TaskList>();
    TaskList& list = *taskLists_[task];
    if (list.Changes != index.ChangesOf(task)) {
        list.Docs.clear();
        for (std::uint32_t at : index.StoredOf(task)) list.Docs.push_back(completions_->docs[at]);
        list.Changes = index.ChangesOf(task);
    }
    return list.Docs;
}

DocPtr Db::CompletionFor(std::string_view taskId, std::int32_t day) const {
    DocPtr doc = Get(kCompletion, Ids::Completion(taskId, day));
    return doc && !doc->Deleted ? doc : nullptr;
}

const CompletionIndex& Db::Completions() const {
    index_.Settle(completions_->docs);
    return index_;
}

const ScoreIndex& Db::Scores() const {
    for (std::size_t k = 0; k < ScoreIndex::KindCount; ++k) {
        auto kind = static_cast<ScoreIndex::Kind>(k);
        if (scores_.Pending(kind)) scores_.Settle(kind, scored_[k]->docs);
    }
    return scores_;
}

SettingsV Db::Settings() {
    DocPtr doc = Get(Kinds::Settings, Ids::SettingsId);
    if (!doc) {
        doc = std::make_shared<Doc>(Kinds::Settings, Ids::SettingsId);
        Insert(doc);
    }
    return SettingsV(doc);
}

bool Db::HasRealSettings() const {
    DocPtr doc = Get(Kinds::Settings, Ids::SettingsId);
    return doc && doc->UpdatedAt > 0;
}

std::vector<TaskV> Db::Tasks(bool includeArchived) const {
    std::vector<TaskV> tasks;
    for (const auto& doc : All(Kinds::Task)) {
        TaskV t(doc);
        if (includeArchived || !t.Archived()) tasks.push_back(std::move(t));
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskV& a, const TaskV& b) {
        double oa = a.Order(), ob = b.Order();
        if (oa != ob) return oa < ob;
        return a.D->CreatedAt < b.D->CreatedAt;
    });
    return tasks;
}

std::optional<TaskV> Db::Task(std::string_view id) const {
    DocPtr doc = Get(Kinds::Task, id);
    if (!doc || doc->Deleted) return std::nullopt;
    return TaskV(doc);
}

void Db::Insert(const DocPtr& doc) {
    KindMap& map = MapFor(doc->Kind);
    std::uint32_t hash = KindMap::HashOf(doc->Id);
    Place(map, doc, map.Find(doc->Id, hash), hash);
}

// Stores doc at its id's position (`at`, or npos for a new id); the caller has taken the record it
// replaces out of the by-day index.
void Db::Place(KindMap& map, DocPtr doc, std::size_t at, std::uint32_t hash) {
    DocPtr old;
    if (at == KindMap::npos) {
        at = map.docs.size();
        map.Append(std::move(doc), hash);
    } else {
        old = std::move(map.docs[at]);
        map.docs[at] = std::move(doc);
    }
    if (map.scored >= 0) scores_.Touch(map.scored, at);
    if (!map.completion) return;
    index_.Touch(at);
    const DocPtr& stored = map.docs[at];
    // The day is read once for the month and the by-day index.
    std::string scratch;
    std::string_view day = J::View(stored->Data, "day", scratch);
    TrackMonth(old.get(), day, at);
    if (!stored->Deleted) AddToDay(day, stored);
}

// Completion positions by partition, so that saving one month never walks every completion.
void Db::TrackMonth(const Doc* old, std::string_view day, std::size_t at) {
    // A file holds its month day by day: a new record on the last day text joins the same list.
    if (!old && lastMonth_ && day == lastMonthDay_) {
        lastMonth_->push_back(at);
        return;
    }
    CompletionPartitionInto(day, part_);
    if (old) {
        std::string scratch;
        std::string was;
        PartitionInto(*old, was, scratch);
        if (was == part_) return;
        if (auto it = months_.find(was); it != months_.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), at), list.end());
        }
    }
    if (!lastMonth_ || lastMonthName_ != part_) {
        auto it = months_.find(part_);
        if (it == months_.end()) {
            // Months hold about as many completions as the one before, as days do.
            std::vector<std::size_t> list;
            if (lastMonth_) list.reserve(lastMonth_->size());
            it = months_.emplace(part_, std::move(list)).first;
        }
        lastMonth_ = &it->second;
        lastMonthName_ = part_;
    }
    lastMonthDay_.assign(day);
    lastMonth_->push_back(at);
}

// A file holds a month's completions day by day: the last day's list is usually the one.
void Db::AddToDay(std::string_view day, const DocPtr& doc) {
    if (day.empty()) return;
    if (!lastDay_ || lastDayName_ != day) {
        auto it = completionsByDay_.find(day);
        if (it == completionsByDay_.end()) {
            // Days hold about as many completions as the one before: room for that many at once,
            // rather than a list that doubles its way there.
            DocList list;
            if (lastDay_) list.reserve(lastDay_->size());
            it = completionsByDay_.emplace(std::string(day), std::move(list)).first;
        }
        lastDay_ = &it->second;
        lastDayName_.assign(day);
    }
    lastDay_->push_back(doc);
}

// The by-task lists follow the completion index by themselves.
void Db::RemoveFromIndexes(const DocPtr& old) {
    if (!old || old->Kind != kCompletion) return;
    std::string scratch;
    std::string_view day = J::View(old->Data, "day", scratch);
    if (day.empty()) return;
    auto it = completionsByDay_.find(day);
    if (it == completionsByDay_.end()) return;
    DocList& list = it->second;
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i] == old || list[i]->Id == old->Id) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void Db::Bump() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u); }

void Db::Replace(const DocPtr& old, const DocPtr& doc) {
    RemoveFromIndexes(old);
    Insert(doc);
    UnsavedPartitions.insert(PartitionOf(*doc));
    if (old) UnsavedPartitions.insert(PartitionOf(*old));
    Bump();
}

void Db::Raise(const DocPtr& doc) {
    if (Changed.Empty()) return;
    auto handlers = Changed.handlers_;  // a handler may subscribe or unsubscribe
    try {
        for (auto& [token, handler] : handlers)
            if (handler) handler(doc);
    } catch (...) {
        // A failing listener must not undo or interrupt the write that raised it.
        Sink::Swallowed("Db.Changed: a handler failed for " + Key(doc->Kind, doc->Id));
    }
}

void Db::Put(const DocPtr& doc, std::int64_t now) {
    if (!doc) throw ArgumentNull("doc");
    if (!Fits(*doc))
        throw ArgumentOutOfRange("doc", "the data of " + Key(doc->Kind, doc->Id) + " is nested more than " +
                                            std::to_string(kDataDepth) + " levels deep, deeper than its file can hold");
    DocPtr old = Get(doc->Kind, doc->Id);
    std::int64_t floor = old ? old->UpdatedAt + 1 : 1;
    doc->UpdatedAt = now > floor ? now : floor;
    if (doc->CreatedAt <= 0) doc->CreatedAt = old && old->CreatedAt > 0 ? old->CreatedAt : now;
    Replace(old, doc);
    Unsynced.insert(Key(doc->Kind, doc->Id));
    Raise(doc);
}

void Db::Delete(std::string_view kind, std::string_view id, std::int64_t now) {
    DocPtr doc = Get(kind, id);
    if (!doc || doc->Deleted) return;
    DocPtr tomb = doc->Copy();
    tomb->Deleted = true;
    Put(tomb, now);
}

bool Db::ApplyRemote(const DocPtr& remote) {
    if (!remote || !Fits(*remote)) return false;  // a copy that would spoil the file it is saved in
    DocPtr old = Get(remote->Kind, remote->Id);
    std::string key = Key(remote->Kind, remote->Id);
    if (old) {
        bool unsynced = Unsynced.count(key) > 0;
        if (unsynced && remote->UpdatedAt < old->UpdatedAt) return false;
        if (!unsynced && remote->UpdatedAt == old->UpdatedAt && remote->Deleted == old->Deleted) return false;
    }
    Replace(old, remote);
    Unsynced.erase(key);
    Raise(remote);
    return true;
}

void Db::Load(const DocPtr& doc) {
    if (doc) Load(doc, KindMap::HashOf(doc->Id));
}

void Db::Load(std::span<const DocPtr> docs) { LoadEach(docs); }

void Db::Load(std::vector<DocPtr>&& docs) {
    LoadEach(std::span<DocPtr>(docs));
    docs.clear();
}

template <class P>
void Db::LoadEach(std::span<P> docs) {
    // A file holds one kind (or one month of completions): room for it is made once.
    for (const auto& doc : docs)
        if (doc) {
            if (KindMap* map = Find(doc->Kind)) map->Reserve(docs.size());
            break;
        }
    std::vector<std::uint32_t>& hashes = hashes_;  // keeps its room from file to file
    hashes.assign(docs.size(), 0);
    for (std::size_t i = 0; i < docs.size(); ++i)
        if (docs[i]) hashes[i] = KindMap::HashOf(docs[i]->Id);
    // The id tables of a large kind are far larger than the caches: each lookup's first slot is
    // fetched a few records ahead, in the table of the kind just stored (a file's kind).
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        if (last_ && i + kAhead < docs.size()) {
            const std::uint64_t* slots = last_->slots.data();
            std::size_t size = last_->slots.size();
            if (size) __builtin_prefetch(slots + (hashes[i + kAhead] & (size - 1)));
        }
        if (docs[i]) Load(std::move(docs[i]), hashes[i]);  // a copy when the span is const
    }
}

// The start-up path for every stored record, so it finds the id once.
void Db::Load(DocPtr doc, std::uint32_t hash) {
    if (!Fits(*doc)) return;
    KindMap& map = MapFor(doc->Kind);
    std::size_t at = map.Find(doc->Id, hash);
    if (at != KindMap::npos) {
        const DocPtr& old = map.docs[at];
        if (old->UpdatedAt > doc->UpdatedAt) return;
        RemoveFromIndexes(old);
    }
    Place(map, std::move(doc), at, hash);
}

void Db::MarkSynced(std::string_view kind, std::string_view id, std::int64_t updatedAt) {
    DocPtr doc = Get(kind, id);
    if (doc && doc->UpdatedAt == updatedAt) Unsynced.erase(Key(kind, id));
}

Db::DocList Db::DocsInPartition(std::string_view partition) const {
    auto lists = DocsInPartitions({std::string(partition)});
    return std::move(lists.begin()->second);
}

std::unordered_map<std::string, Db::DocList> Db::DocsInPartitions(const std::vector<std::string>& partitions) const {
    std::unordered_map<std::string, DocList> out;
    for (const auto& p : partitions) out.emplace(p, DocList{});
    for (const auto& map : byKind_) {
        if (map->kind == kCompletion) {
            for (auto& [name, list] : out) {
                auto it = months_.find(name);
                if (it == months_.end()) continue;
                std::vector<std::size_t> at = it->second;
                std::sort(at.begin(), at.end());  // a record that changed month joined its list late
                list.reserve(list.size() + at.size());
                for (std::size_t i : at) list.push_back(map->docs[i]);
            }
        } else if (auto it = out.find(map->kind); it != out.end()) {
            it->second.insert(it->second.end(), map->docs.begin(), map->docs.end());
        }
    }
    return out;
}

void Db::Clear() {
    for (auto& map : byKind_) map->Clear();
    completionsByDay_.clear();
    lastDay_ = nullptr;
    taskLists_.clear();
    index_.Clear();
    scores_.Clear();
    months_.clear();
    lastMonth_ = nullptr;
    UnsavedPartitions.clear();
    Unsynced.clear();
    Bump();
}

}  // namespace Tavrel::Core
