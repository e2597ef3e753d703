/*
 * Keeps typed copies of completion records and the per-task lists and day pages built from them.
 * Settle drains the pending places through Read, which takes a place out of the lists by its old
 * entry, replaces the entry, files it again and marks its status on a day. Task ids become dense
 * numbers that index names_, pages_, byTask_, stored_ and changes_ alike, so those vectors must
 * grow together, as they do in Intern. Queries do not settle by themselves; they answer from the
 * last Settle.
 */
#include "core/CompletionIndex.h"

#include <algorithm>

#include "core/CompletionV.h"

namespace Tavrel::Core {

namespace {

// Rounds down for negative days too, since plain division would put days -63..-1 on page 0: day -1
// gives -64 / 64 = -1, day -64 gives -127 / 64 = -1 and day -65 gives -2.
std::int32_t PageOf(std::int64_t day) { return static_cast<std::int32_t>(day >= 0 ? day / 64 : (day - 63) / 64); }

}  // namespace

std::uint32_t CompletionIndex::TaskNumber(std::string_view taskId) const {
    auto it = numbers_.find(taskId);
    return it == numbers_.end() ? NoTask : it->second;
}

std::uint32_t CompletionIndex::Intern(std::string_view taskId) {
    auto it = numbers_.find(taskId);
    if (it != numbers_.end()) return it->second;
    auto number = static_cast<std::uint32_t>(names_.size());
    numbers_.emplace(std::string(taskId), number);
    names_.emplace_back(taskId);
    pages_.emplace_back();
    byTask_.emplace_back();
    stored_.emplace_back();
    changes_.push_back(0);
    return number;
}

CompletionIndex::Status CompletionIndex::StatusOn(std::uint32_t task, std::int32_t day) const {
    if (task >= pages_.size()) return Status::None;
    const std::vector<Page>& pages = pages_[task];
    std::int32_t no = PageOf(day);
    auto it = std::lower_bound(pages.begin(), pages.end(), no, [](const Page& p, std::int32_t n) { return p.No < n; });
    if (it == pages.end() || it->No != no) return Status::None;
    // The offset from the page's first day is 0..63 even before 1970: day -1 on page -1 is -1 + 64
    // = 63.
    return it->Days[static_cast<std::size_t>(std::int64_t{day} - std::int64_t{no} * 64)];
}

void CompletionIndex::StatusRange(std::uint32_t task, std::int64_t first, std::size_t count, Status* out) const {
    // Days without a page are never visited below, so they must read None from the start.
    std::fill(out, out + count, Status::None);
    if (task >= pages_.size() || count == 0) return;
    const std::vector<Page>& pages = pages_[task];
    const std::int64_t end = first + static_cast<std::int64_t>(count);
    auto it = std::lower_bound(pages.begin(), pages.end(), PageOf(first),
                               [](const Page& p, std::int32_t n) { return p.No < n; });
    // Copies the overlap of each page with the range. With first = 60 and count = 10, page 0 fills
    // out[0..3] from days 60..63 and page 1 fills out[4..9] from days 64..69.
    for (; it != pages.end() && std::int64_t{it->No} * 64 < end; ++it) {
        std::int64_t from = std::max(first, std::int64_t{it->No} * 64);
        std::int64_t to = std::min(end, std::int64_t{it->No} * 64 + 64);
        for (std::int64_t d = from; d < to; ++d)
            out[d - first] = it->Days[static_cast<std::size_t>(d - std::int64_t{it->No} * 64)];
    }
}

// An unknown number, NoTask included, gets a shared empty list, so the result of TaskNumber can be
// passed unchecked. Do not hold the reference across a Settle: a newly interned task can move the
// lists.
const std::vector<std::uint32_t>& CompletionIndex::OfTask(std::uint32_t task) const {
    static const std::vector<std::uint32_t> none;
    return task < byTask_.size() ? byTask_[task] : none;
}

const std::vector<std::uint32_t>& CompletionIndex::StoredOf(std::uint32_t task) const {
    static const std::vector<std::uint32_t> none;
    return task < stored_.size() ? stored_[task] : none;
}

void CompletionIndex::Clear() {
    numbers_.clear();
    names_.clear();
    entries_.clear();
    ids_.clear();
    pages_.clear();
    byTask_.clear();
    stored_.clear();
    changes_.clear();
    pending_.clear();
}

void CompletionIndex::Settle(const std::vector<DocPtr>& docs) {
    if (pending_.empty()) return;
    if (docs.size() > entries_.size()) {  // places are only ever added, and each added one is pending
        entries_.resize(docs.size());
        ids_.resize(docs.size());
    }
    for (std::uint32_t at : pending_)
        if (at < docs.size()) Read(at, docs[at]);
    pending_.clear();
}

// "c_" + task id + "_" + day key; a day key holds no "_", so the last one ends the task id.
CompletionIndex::IdKey CompletionIndex::ParseId(std::string_view id) {
    // Read is set before any check can fail, so a malformed id is parsed only once and stays with
    // NoTask.
    IdKey key;
    key.Read = true;
    std::size_t cut = id.rfind('_');
    // The cut < 2 test rejects an id such as "c_x", whose only underscore belongs to the prefix;
    // cut - 2 would wrap below. In "c_a_b_2024-03-01" the cut is 5 and the task id is "a_b".
    if (id.substr(0, 2) != "c_" || cut == std::string_view::npos || cut < 2) return key;
    std::int32_t day = Days::OfKey(id.substr(cut + 1));
    if (!Days::IsValid(day)) return key;
    key.Task = Intern(id.substr(2, cut - 2));
    key.Day = day;
    return key;
}

void CompletionIndex::Read(std::uint32_t at, const DocPtr& doc) {
    if (at >= entries_.size()) {
        entries_.resize(at + 1);
        ids_.resize(at + 1);
    }
    // The parsed id is kept per place, which relies on a place holding the same id until Clear.
    if (!ids_[at].Read) ids_[at] = ParseId(doc->Id);
    // Both removals must come before the entry is overwritten: they look the place up by its old
    // task and day, and the binary searches in byTask_ read days through entries_.
    Unlist(at);
    Unstore(at);

    // A deleted record keeps these defaults, so List and Store pass over it and Mark clears its
    // day.
    Entry e;
    if (!doc->Deleted) {
        const CompletionV c(doc);
        std::string scratch;  // each text is used before the next read
        std::string_view status = c.StatusView(scratch);
        e.State = status == "done"       ? Status::Done
                  : status == "skipped"  ? Status::Skipped
                  : status == "progress" ? Status::Progress
                                         : Status::Other;
        std::string_view taskId = c.TaskIdView(scratch);
        if (!taskId.empty()) e.Task = Intern(taskId);
        e.Day = Days::Parse(c.DayKeyView(scratch));
        e.At = c.At();
        e.Xp = c.Xp();
        e.Coins = c.Coins();
        e.Value = c.Value();
        e.Mission = c.Mission();
        e.Crit = c.Crit();
        e.Photo = !c.PhotoIdView(scratch).empty();
    }
    entries_[at] = e;
    List(at);
    Store(at);
    Mark(ids_[at], e.State);
}

void CompletionIndex::Mark(const IdKey& key, Status status) {
    if (key.Task == NoTask) return;
    std::vector<Page>& pages = pages_[key.Task];
    std::int32_t no = PageOf(key.Day);
    auto it = std::lower_bound(pages.begin(), pages.end(), no, [](const Page& p, std::int32_t n) { return p.No < n; });
    if (it == pages.end() || it->No != no) {
        // No page is created just to hold None; on an existing page None is still written, which
        // erases the earlier status.
        if (status == Status::None) return;
        Page page{no, {}};
        page.Days.fill(Status::None);
        it = pages.insert(it, page);
    }
    it->Days[static_cast<std::size_t>(std::int64_t{key.Day} - std::int64_t{no} * 64)] = status;
}

void CompletionIndex::List(std::uint32_t at) {
    const Entry& e = entries_[at];
    if (!e.Live() || e.Task == NoTask || !Days::IsValid(e.Day)) return;
    std::vector<std::uint32_t>& list = byTask_[e.Task];
    auto later = [this](std::int32_t day, std::uint32_t x) { return day < entries_[x].Day; };
    // upper_bound puts the place after those already listed for the same day, so equal days stay
    // in filing order.
    list.insert(std::upper_bound(list.begin(), list.end(), e.Day, later), at);
}

void CompletionIndex::Unlist(std::uint32_t at) {
    const Entry& e = entries_[at];
    if (!e.Live() || e.Task == NoTask || !Days::IsValid(e.Day)) return;
    std::vector<std::uint32_t>& list = byTask_[e.Task];
    auto earlier = [this](std::uint32_t x, std::int32_t day) { return entries_[x].Day < day; };
    // Several places can share a task and day, since the lists go by the record's fields; the
    // search finds the first of that day and the loop looks for the exact place.
    for (auto it = std::lower_bound(list.begin(), list.end(), e.Day, earlier);
         it != list.end() && entries_[*it].Day == e.Day; ++it)
        if (*it == at) {
            list.erase(it);
            return;
        }
}


void CompletionIndex::Store(std::uint32_t at) {
    const Entry& e = entries_[at];
    // Unlike List, this does not ask for a valid day. Rewriting a live record under the same task
    // raises the task's change count by two, once in Unstore and once here.
    if (!e.Live() || e.Task == NoTask) return;
    stored_[e.Task].push_back(at);
    ++changes_[e.Task];
}

// A rewrite usually touches a recent record, so the search starts from the end.
void CompletionIndex::Unstore(std::uint32_t at) {
    const Entry& e = entries_[at];
    if (!e.Live() || e.Task == NoTask) return;
    std::vector<std::uint32_t>& list = stored_[e.Task];
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i] == at) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ++changes_[e.Task];
            return;
        }
}

}  // namespace Tavrel::Core
