#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Days.h"
#include "core/Doc.h"

namespace Tavrel::Core {

// The other records that carry experience, coins or costs (bonuses, urges, check-ins, focus
// sessions and redeems) in typed form, so that totals and statistics sum them without reading a
// record's map. An entry per place of the kind's map, read through the kind's view; derived from
// the stored records only. Like the completion index it reads the places the store reports on the
// next query.
class ScoreIndex {
public:
    enum Kind : std::uint8_t { Bonus, Urge, Checkin, Focus, Redeem };
    static constexpr std::size_t KindCount = 5;
    // The record kind's place in Kind; -1 for a kind without a score.
    static int KindOf(std::string_view kind);
    static std::string_view NameOf(Kind kind);

    struct Entry {
        std::int32_t Day = Days::Invalid;  // "day" as a day number
        std::int32_t Xp = 0;
        std::int32_t Coins = 0;
        std::int32_t Cost = 0;     // a redeem's
        std::int32_t Minutes = 0;  // a focus session's
        bool Live = false;         // false: a tombstone
        bool Done = false;         // a finished focus session
        bool Gem = false;          // a bonus with a gem
        bool Perfect = false;      // a perfect day's bonus
    };

    // One per place of the kind's map.
    const std::vector<Entry>& Of(Kind kind) const { return entries_[kind]; }

    // The kinds whose records earn experience and coins, and the rule for which of them count: a
    // live record, and for a focus session only a finished one.
    static constexpr std::array<Kind, 4> Earning{Bonus, Urge, Checkin, Focus};
    static bool Earns(Kind kind, const Entry& e) { return e.Live && (kind != Focus || e.Done); }

    // The store's side: the record at place `at` of the kind's map changed.
    void Touch(int kind, std::size_t at) { pending_[static_cast<std::size_t>(kind)].push_back(static_cast<std::uint32_t>(at)); }
    bool Pending(Kind kind) const { return !pending_[kind].empty(); }
    void Settle(Kind kind, const std::vector<DocPtr>& docs);
    void Clear();

private:
    static Entry Read(Kind kind, const DocPtr& doc);

    std::array<std::vector<Entry>, KindCount> entries_;
    std::array<std::vector<std::uint32_t>, KindCount> pending_;
};

}  // namespace Tavrel::Core
