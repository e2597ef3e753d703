/*
 * Orders a day's tasks in two ways. Suggest gathers each task's recent completion times, takes
 * their median as the usual minute, and sorts by day part, then by that minute, or by difficulty
 * and stored order where there is none. SortForDay ignores completions and rearranges the caller's
 * list by mission, day part and stored order.
 */
#include "rules/SmartDay.h"

#include <algorithm>
#include <unordered_map>

#include "core/Clock.h"
#include "core/CompletionV.h"
#include "core/Db.h"
#include "core/DayPart.h"

namespace Tavrel::Core {

std::vector<SmartSlot> SmartDay::Suggest(const Db& db, const Clock& clock) {
    std::int32_t today = clock.Today();
    // With a day start of 4 the shift is 240: minute 300 becomes 60 and minute 60 becomes 1260, so
    // one in the morning sorts late in the day.
    std::int32_t shift = clock.DayStartHour * 60;
    // Minutes in the order of the user's logical day, which begins at the day-start hour.
    auto logical = [shift](std::int32_t m) { return ((m - shift) % 1440 + 1440) % 1440; };

    std::vector<SmartSlot> slots;
    for (TaskV& t : db.Tasks(false)) {
        std::vector<std::int32_t> samples;
        for (const DocPtr& d : db.CompletionsOf(t.Id())) {
            CompletionV c(d);
            std::int32_t day = c.Day();
            // A completion exactly LookbackDays before today still counts.
            if (!c.Done() || c.At() <= 0 || !Days::IsValid(day) || std::int64_t{day} < std::int64_t{today} - LookbackDays)
                continue;
            samples.push_back(clock.MinuteOfDay(c.At()));
        }
        SmartSlot slot{t, DayPart::Of(t)};
        // A single sample is not enough: the slot then keeps the task's own part and a Minute of
        // -1.
        if (samples.size() >= 2) {
            std::sort(samples.begin(), samples.end(),
                      [&](std::int32_t a, std::int32_t b) { return logical(a) < logical(b); });
            // The upper middle for an even count.
            slot.Minute = samples[samples.size() / 2];
            slot.Part = DayPart::OfMinute(slot.Minute);
        }
        slots.push_back(std::move(slot));
    }

    std::stable_sort(slots.begin(), slots.end(), [&](const SmartSlot& a, const SmartSlot& b) {
        std::int32_t ra = DayPart::Rank(a.Part), rb = DayPart::Rank(b.Part);
        if (ra != rb) return ra < rb;
        bool ma = a.Minute >= 0, mb = b.Minute >= 0;
        // Within a part, tasks with a usual minute come before those without one.
        if (ma != mb) return ma;
        if (ma) return logical(a.Minute) < logical(b.Minute);
        std::int32_t da = a.Task.Difficulty(), dbb = b.Task.Difficulty();
        if (da != dbb) return da > dbb;
        return a.Task.Order() < b.Task.Order();
    });
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].Order = static_cast<double>(i);
    return slots;
}

void SmartDay::SortForDay(std::vector<TaskV>& tasks) {
    // The position before sorting breaks every tie, so the order is total and repeatable.
    struct Entry {
        bool Mission;
        std::int32_t Rank;
        double Order;
        std::size_t Given;
        TaskV Task;
    };
    // emplace keeps the first position of a repeated id, so duplicates tie on Given and the stable
    // sort leaves them in their given order.
    std::unordered_map<std::string, std::size_t> given;
    for (std::size_t i = 0; i < tasks.size(); ++i) given.emplace(tasks[i].Id(), i);
    std::vector<Entry> entries;
    entries.reserve(tasks.size());
    // The sort keys are read once per task, so the comparator does no lookups. The entries hold
    // copies, which lets the list be overwritten in place at the end.
    for (TaskV& t : tasks) entries.push_back({t.Mission(), DayPart::Rank(DayPart::Of(t)), t.Order(), given.at(t.Id()), t});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Mission != b.Mission) return a.Mission;
        if (a.Rank != b.Rank) return a.Rank < b.Rank;
        if (a.Order != b.Order) return a.Order < b.Order;
        return a.Given < b.Given;
    });
    for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i] = std::move(entries[i].Task);
}

}  // namespace Tavrel::Core
