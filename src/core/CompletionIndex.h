#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Days.h"
#include "core/Doc.h"

namespace Tavrel::Core {

// The completions' scored fields in typed form, so that the rules sum and walk years of history
// without reading a record's map. Derived from the stored records only, never from rule results:
// - an entry per place of the store's completion map, read through CompletionV;
// - one status per task and day, found by the record's id as Db::CompletionFor finds it;
// - each task's live completions with a valid day in day order, by their "taskId" and "day" keys;
// - each task's live completions by "taskId" alone in the order they were stored (a replaced one
//   moves to the end), the list Db::CompletionsOf gives.
// The store reports every place it writes; the index reads those records again on the next query,
// so loading many records costs nothing until the first rule asks.
class CompletionIndex {
public:
    enum class Status : std::uint8_t { None, Done, Skipped, Progress, Other };
    static constexpr std::uint32_t NoTask = std::numeric_limits<std::uint32_t>::max();

    struct Entry {
        std::int64_t At = 0;
        std::int32_t Day = Days::Invalid;
        std::uint32_t Task = NoTask;  // the number of its "taskId"; NoTask when that is empty
        std::int32_t Xp = 0;
        std::int32_t Coins = 0;
        std::int32_t Value = 1;
        Status State = Status::None;  // None: a tombstone
        bool Mission = false;
        bool Photo = false;  // a photo id is set
        bool Crit = false;

        bool Live() const { return State != Status::None; }
        bool Done() const { return State == Status::Done; }
        // Done or under way: what counts toward minutes and counted amounts.
        bool DoneOrInProgress() const { return State == Status::Done || State == Status::Progress; }
    };

    // The number a task id is known by, NoTask when no completion names it (by id or "taskId").
    std::uint32_t TaskNumber(std::string_view taskId) const;
    const std::string& TaskId(std::uint32_t task) const { return names_[task]; }
    std::size_t TaskCount() const { return names_.size(); }

    // One per place of the completion map; tombstones read State None.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The status of the live completion with id Ids::Completion(task, day); None when there is none.
    Status StatusOn(std::uint32_t task, std::int32_t day) const;
    // StatusOn for the days first .. first + count - 1, into out[0 .. count - 1].
    void StatusRange(std::uint32_t task, std::int64_t first, std::size_t count, Status* out) const;
    // Places of the live completions whose "taskId" is the task and whose day is valid, by day.
    const std::vector<std::uint32_t>& OfTask(std::uint32_t task) const;
    // Places of the live completions whose "taskId" is the task, any day, in the order stored.
    const std::vector<std::uint32_t>& StoredOf(std::uint32_t task) const;
    // Grows whenever StoredOf(task) changes, so that a list built from it knows when it is stale.
    std::uint64_t ChangesOf(std::uint32_t task) const { return task < changes_.size() ? changes_[task] : 0; }

    // The store's side: the record at place `at` of the completion map changed.
    void Touch(std::size_t at) { pending_.push_back(static_cast<std::uint32_t>(at)); }
    void Clear();
    // Reads the touched records again; docs is the completion map.
    void Settle(const std::vector<DocPtr>& docs);

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // 64 days of one task's statuses, from day No * 64.
    struct Page {
        std::int32_t No;
        std::array<Status, 64> Days;
    };
    struct IdKey {
        bool Read = false;
        std::uint32_t Task = NoTask;  // NoTask: the id names no task and day
        std::int32_t Day = Days::Invalid;
    };

    std::uint32_t Intern(std::string_view taskId);
    void Read(std::uint32_t at, const DocPtr& doc);
    void Mark(const IdKey& key, Status status);
    void Unlist(std::uint32_t at);
    void List(std::uint32_t at);
    void Unstore(std::uint32_t at);
    void Store(std::uint32_t at);
    IdKey ParseId(std::string_view id);

    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> numbers_;
    std::vector<std::string> names_;
    std::vector<Entry> entries_;
    std::vector<IdKey> ids_;
    std::vector<std::vector<Page>> pages_;          // by task, in page order
    std::vector<std::vector<std::uint32_t>> byTask_;  // by task
    std::vector<std::vector<std::uint32_t>> stored_;  // by task
    std::vector<std::uint64_t> changes_;             // by task
    std::vector<std::uint32_t> pending_;
};

}  // namespace Tavrel::Core
