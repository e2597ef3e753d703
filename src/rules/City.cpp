/*
 * Works out the focus city from stored sessions: what a session earns, where its building stands
 * and what the totals are. Nothing computed here is stored; the map and statistics are rebuilt
 * from the records on each call. The map depends on the sessions' sorted order, because a lot's
 * place is its rank among ended sessions, while the statistics group minutes by day and need no
 * order.
 */
#include "rules/City.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/Kinds.h"
#include "core/SettingsV.h"
#include "rules/Schedule.h"

namespace Tavrel::Core {

const BuildingDef* City::Def(std::string_view id) {
    for (const BuildingDef& b : Buildings)
        if (b.Id == id) return &b;
    return nullptr;
}

bool City::Allowed(std::string_view id, std::int32_t minutes) {
    const BuildingDef* b = Def(id);
    return b && minutes >= b->MinMinutes;
}

std::string_view City::BestFor(std::int32_t minutes) {
    const BuildingDef* best = nullptr;
    // Using >= between minimums lets a later row replace an equal one: 60 minutes reaches
    // "clocktower" first and then settles on "pagoda".
    for (const BuildingDef& b : Buildings)
        if (minutes >= b.MinMinutes && (!best || b.MinMinutes >= best->MinMinutes)) best = &b;
    return best ? best->Id : std::string_view("house");
}

std::int32_t City::XpFor(std::int32_t minutes, bool linkedToTimerTask) {
    // A session that also times a task shares its experience with the task's completion.
    std::int32_t h = linkedToTimerTask ? static_cast<std::int32_t>((std::int64_t{minutes} + 1) / 2) : minutes;
    // The bonus looks at the full length, not the halved one: 50 minutes earn 60, or 25 + 5 = 30
    // when linked. A linked 25 rounds up to 13.
    if (minutes >= 50) h += h / 5;
    return std::max(1, h);
}

std::int32_t City::CoinsFor(std::int32_t minutes) { return std::max(1, minutes / 2); }

std::vector<FocusV> City::Sessions(const Db& db) {
    std::vector<FocusV> sessions;
    for (const DocPtr& d : db.All(Kinds::Focus)) sessions.emplace_back(d);
    // The id breaks ties between equal starts, so the order, and with it the map, does not depend
    // on how the store lists records.
    std::stable_sort(sessions.begin(), sessions.end(), [](const FocusV& a, const FocusV& b) {
        std::int64_t sa = a.StartedAt(), sb = b.StartedAt();
        return sa != sb ? sa < sb : a.Id() < b.Id();
    });
    return sessions;
}

// With several running sessions, the one that started first is returned.
std::optional<FocusV> City::Running(const Db& db) {
    for (FocusV& f : Sessions(db))
        if (f.Status() == FocusStatus::Running) return f;
    return std::nullopt;
}

void City::LotPosition(std::int32_t n, std::int32_t& x, std::int32_t& y) {
    x = y = 0;
    if (n <= 0) return;
    // Ring r begins at 1 + 4r(r - 1); start from the square root's estimate and settle exactly.
    std::int64_t r = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(n / 4.0)));
    while (1 + 4 * r * (r - 1) > n) --r;
    while (1 + 4 * (r + 1) * r <= n) ++r;
    // The offset within the ring, 0 to 8r - 1; each edge takes 2r places and leaves its last
    // corner to the next edge.
    std::int64_t k = n - (1 + 4 * r * (r - 1));
    std::int64_t px, py;
    if (k < 2 * r) {
        px = k - r, py = -r;  // bottom edge, x rising
    } else if (k < 4 * r) {
        px = r, py = k - 3 * r;  // right edge, y rising
    } else if (k < 6 * r) {
        px = 5 * r - k, py = r;  // top edge, x falling
    } else {
        px = -r, py = 7 * r - k;  // left edge, y falling
    }
    x = static_cast<std::int32_t>(px);
    y = static_cast<std::int32_t>(py);
}

std::vector<CityLot> City::Layout(const Db& db) {
    std::vector<CityLot> lots;
    for (FocusV& f : Sessions(db)) {
        if (f.Status() == FocusStatus::Running) continue;
        CityLot lot{f, 0, 0, false, {}};
        // The lots placed so far give the next position, so running sessions must be skipped
        // before this line.
        LotPosition(static_cast<std::int32_t>(lots.size()), lot.X, lot.Y);
        lot.Ruin = f.Failed();
        if (lot.Ruin) {
            lot.Building = "ruin";
        } else {
            std::string id = f.Building();
            lot.Building = Def(id) ? id : "house";
        }
        lots.push_back(std::move(lot));
    }
    return lots;
}

FocusStats City::Stats(Db& db, const Clock& clock) {
    FocusStats s;
    std::int32_t today = clock.Today();
    std::int32_t week = Schedule::WeekStartOf(today, db.Settings().WeekStart());
    std::map<std::int32_t, std::int64_t> byDay;

    // Every figure here is a count, a sum or a maximum, so the sessions need no sorting; the today
    // screen asks for them on every redraw.
    for (const DocPtr& doc : db.All(Kinds::Focus)) {
        FocusV f(doc);
        // A failed session counts as a ruin and adds nothing to minutes, days or the streak.
        if (f.Failed()) {
            ++s.Ruins;
            continue;
        }
        if (!f.Done()) continue;
        std::int64_t minutes = f.Minutes();
        ++s.Buildings;
        s.Minutes += minutes;
        ++s.ByBuilding[f.Building()];
        std::int32_t day = Days::Parse(f.DayKey());
        // A stored day key that does not parse to a valid day falls back to the day the session
        // started.
        if (!Days::IsValid(day)) day = clock.DayOf(f.StartedAt());
        byDay[day] += minutes;
        if (day == today) {
            s.MinutesToday += minutes;
            ++s.SessionsToday;
        }
        if (week <= day && day <= today) s.MinutesWeek += minutes;
    }

    for (const auto& [day, minutes] : byDay) s.BestDayMinutes = std::max(s.BestDayMinutes, minutes);
    // A day still without a session does not break the streak: with sessions yesterday and the day
    // before but none today, it is 2.
    std::int32_t day = byDay.count(today) ? today : today - 1;
    while (byDay.count(day)) {
        ++s.StreakDays;
        --day;
    }
    s.Last14.reserve(14);
    // Days without a session are written as 0, so the list has 14 entries, oldest first.
    for (std::int32_t d = today - 13; d <= today; ++d) {
        auto it = byDay.find(d);
        s.Last14.push_back(it == byDay.end() ? 0 : it->second);
    }
    return s;
}

}  // namespace Tavrel::Core
