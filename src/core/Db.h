#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/CompletionIndex.h"
#include "core/Doc.h"
#include "core/ScoreIndex.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"

namespace Tavrel::Core {

// The one in-memory store of every record, with the bookkeeping that saving and syncing need.
// Records are never removed (a delete stores a tombstone) except by Clear; each kind keeps its
// records in first-insertion order. Main thread only.
class Db {
public:
    using DocList = std::vector<DocPtr>;
    using Handler = std::function<void(const DocPtr&)>;

    // Raised after Put or ApplyRemote has stored a record. A handler that throws is dropped for
    // that record (and the handlers after it are skipped); the store is already updated.
    class Event {
    public:
        // Returns a token for Remove.
        std::size_t Add(Handler handler);
        void Remove(std::size_t token);
        bool Empty() const { return handlers_.empty(); }

    private:
        friend class Db;
        std::vector<std::pair<std::size_t, Handler>> handlers_;
        std::size_t next_ = 1;
    };

private:
    struct KindMap;

public:
    // A lazy walk over stored records in map order; nothing is copied. The store must not change
    // while a walk is in progress.
    class Docs {
    public:
        class iterator {
        public:
            using value_type = DocPtr;
            using difference_type = std::ptrdiff_t;
            using reference = const DocPtr&;
            using pointer = const DocPtr*;
            using iterator_category = std::forward_iterator_tag;

            iterator() = default;
            reference operator*() const;
            pointer operator->() const { return &**this; }
            iterator& operator++();
            iterator operator++(int) {
                iterator was = *this;
                ++*this;
                return was;
            }
            bool operator==(const iterator& o) const { return kind_ == o.kind_ && at_ == o.at_; }

        private:
            friend class Docs;
            iterator(const std::vector<std::unique_ptr<KindMap>>* kinds, std::size_t kind, std::size_t kindEnd,
                     bool deleted);
            void Settle();
            const std::vector<std::unique_ptr<KindMap>>* kinds_ = nullptr;
            std::size_t kind_ = 0, kindEnd_ = 0, at_ = 0;
            bool deleted_ = true;
        };

        iterator begin() const { return iterator(kinds_, first_, end_, deleted_); }
        iterator end() const { return iterator(kinds_, end_, end_, deleted_); }

    private:
        friend class Db;
        Docs(const std::vector<std::unique_ptr<KindMap>>* kinds, std::size_t first, std::size_t end, bool deleted)
            : kinds_(kinds), first_(first), end_(end), deleted_(deleted) {}
        const std::vector<std::unique_ptr<KindMap>>* kinds_;
        std::size_t first_, end_;
        bool deleted_;
    };

    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    static std::string Key(std::string_view kind, std::string_view id);
    // The record's kind; for completions "completion-" + the first seven characters (UTF-16
    // units) of its "day" text, which is "yyyy-MM" of a day key, or "completion-misc".
    static std::string PartitionOf(const Doc& doc);

    // Deleted or not; null when absent.
    DocPtr Get(std::string_view kind, std::string_view id) const;
    Docs All(std::string_view kind, bool includeDeleted = false) const;
    std::size_t Count(std::string_view kind, bool includeDeleted = false) const;
    // Every record, tombstones included: kinds in Kinds::All order, then kinds met later.
    Docs Everything() const;

    // Live completions by day and by task, in insertion order (a replaced one moves to the end).
    // The lists belong to the store and stay valid until Clear. A task's list is brought up to date
    // when it is asked for, so after a write ask again rather than reading a list held from before.
    const DocList& CompletionsOn(std::int32_t day) const;
    const DocList& CompletionsOf(std::string_view taskId) const;
    DocPtr CompletionFor(std::string_view taskId, std::int32_t day) const;
    // The completions in typed form, exact for the records stored now; valid until the next write.
    const CompletionIndex& Completions() const;
    // Bonuses, urges, check-ins, focus sessions and redeems in typed form, likewise.
    const ScoreIndex& Scores() const;

    // A new view over the settings record, which is inserted unstamped (not saved, not synced, no
    // event) when missing, so it reaches the files only with the first real settings change.
    SettingsV Settings();
    // The settings record exists and has been stored at least once.
    bool HasRealSettings() const;
    // Live tasks, archived ones only when asked for, by Order, then CreatedAt.
    std::vector<TaskV> Tasks(bool includeArchived = false) const;
    // The live task with this id.
    std::optional<TaskV> Task(std::string_view id) const;

    // Stamps (UpdatedAt always grows) and stores doc itself; throws ArgumentNull for null and
    // ArgumentOutOfRange for data nested deeper than its partition file can hold (61 levels below
    // the data map), storing nothing.
    void Put(const DocPtr& doc, std::int64_t now);
    // Stores a tombstone copy of a live record; absent or already deleted records are left alone.
    void Delete(std::string_view kind, std::string_view id, std::int64_t now);
    // Takes the service's copy unless the local one is unsynced and newer, or synced and the same.
    // A copy nested too deeply to be saved is not taken (false).
    bool ApplyRemote(const DocPtr& remote);
    // A record read from the device's files: the newer stamp wins, a tie goes to the later call.
    // No bookkeeping, no event. A record nested too deeply to be saved is left out.
    void Load(const DocPtr& doc);
    // Load for each record in turn (null ones skipped), for the records of one file: room is made
    // once and the lookups overlap.
    void Load(std::span<const DocPtr> docs);
    // The same, the records moved into the store rather than shared: the list is left empty (its
    // room kept for the next file).
    void Load(std::vector<DocPtr>&& docs);
    void MarkSynced(std::string_view kind, std::string_view id, std::int64_t updatedAt);
    DocList DocsInPartition(std::string_view partition) const;
    // The records of several partitions from one walk over the store, each list as above.
    std::unordered_map<std::string, DocList> DocsInPartitions(const std::vector<std::string>& partitions) const;
    void Clear();

    std::int32_t Version() const { return version_; }

    std::unordered_set<std::string> UnsavedPartitions;
    std::unordered_set<std::string> Unsynced;
    Event Changed;

    static const DocList EmptyList;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, DocList, TextHash, std::equal_to<>>;
    // A task's completions in the order stored, built from the index when asked for.
    struct TaskList {
        DocList Docs;
        std::uint64_t Changes = ~std::uint64_t{0};  // the index's ChangesOf when built
    };

    KindMap* Find(std::string_view kind) const;
    KindMap& MapFor(std::string_view kind);
    void Insert(const DocPtr& doc);
    template <class P>
    void LoadEach(std::span<P> docs);
    void Load(DocPtr doc, std::uint32_t hash);
    void Place(KindMap& map, DocPtr doc, std::size_t at, std::uint32_t hash);
    void TrackMonth(const Doc* old, std::string_view day, std::size_t at);
    void AddToDay(std::string_view day, const DocPtr& doc);
    void Replace(const DocPtr& old, const DocPtr& doc);
    void RemoveFromIndexes(const DocPtr& old);
    void Raise(const DocPtr& doc);
    void Bump();

    std::vector<std::unique_ptr<KindMap>> byKind_;
    std::unordered_map<std::string, KindMap*, TextHash, std::equal_to<>> kindIndex_;
    // The maps the typed indexes read, kept so that a query looks no kind up.
    KindMap* completions_ = nullptr;
    std::array<KindMap*, ScoreIndex::KindCount> scored_{};
    Index completionsByDay_;
    mutable std::vector<std::unique_ptr<TaskList>> taskLists_;  // by the index's task number
    // The by-day list the last completion joined.
    DocList* lastDay_ = nullptr;
    std::string lastDayName_;
    KindMap* last_ = nullptr;
    // Positions in the completion map by partition, and the list the last record joined.
    std::unordered_map<std::string, std::vector<std::size_t>, TextHash, std::equal_to<>> months_;
    std::vector<std::size_t>* lastMonth_ = nullptr;
    // The last month's name, and the day text it was last worked out from.
    std::string lastMonthName_, lastMonthDay_, part_;
    std::vector<std::uint32_t> hashes_;  // the id hashes of the records Load takes together
    // Brought up to date by Completions(), so that a load or a burst of writes reads each record once.
    mutable CompletionIndex index_;
    mutable ScoreIndex scores_;
    std::int32_t version_ = 0;
};

}  // namespace Tavrel::Core
