/*
 * Keeps typed copies of score values in step with the stored documents. Touch only queues a place;
 * Settle reads the queued places again through Read and empties the queue. Of is therefore current
 * for a kind only once Settle has run after the last Touch.
 */
#include "core/ScoreIndex.h"

#include "core/BonusV.h"
#include "core/CheckinV.h"
#include "core/FocusV.h"
#include "core/Kinds.h"
#include "core/RedeemV.h"
#include "core/UrgeV.h"

namespace Tavrel::Core {

namespace {
// Must keep the order of Kind: NameOf indexes it by the enum and KindOf returns the position
// found, so Kinds::Focus stands at 3 like Focus.
constexpr std::array<std::string_view, ScoreIndex::KindCount> kNames = {Kinds::Bonus, Kinds::Urge, Kinds::Checkin,
                                                                         Kinds::Focus, Kinds::Redeem};
}  // namespace

int ScoreIndex::KindOf(std::string_view kind) {
    for (std::size_t k = 0; k < kNames.size(); ++k)
        if (kNames[k] == kind) return static_cast<int>(k);
    return -1;
}

std::string_view ScoreIndex::NameOf(Kind kind) { return kNames[kind]; }

ScoreIndex::Entry ScoreIndex::Read(Kind kind, const DocPtr& doc) {
    Entry e;
    // A tombstone gives a blank entry, which wipes the old amounts when Settle writes it over the
    // place.
    if (doc->Deleted) return e;
    e.Live = true;
    switch (kind) {
        case Bonus: {
            BonusV b(doc);
            e.Day = Days::Parse(b.DayKey());
            e.Xp = b.Xp();
            e.Coins = b.Coins();
            e.Gem = b.Gem();
            e.Perfect = b.Type() == "perfect";
            break;
        }
        case Urge: {
            UrgeV u(doc);
            e.Day = Days::Parse(u.DayKey());
            e.Xp = u.Xp();
            e.Coins = u.Coins();
            break;
        }
        case Checkin: {
            CheckinV c(doc);
            e.Day = Days::Parse(c.DayKey());
            e.Xp = c.Xp();
            e.Coins = c.Coins();
            break;
        }
        case Focus: {
            FocusV f(doc);
            e.Day = Days::Parse(f.DayKey());
            e.Xp = f.Xp();
            e.Coins = f.Coins();
            e.Minutes = f.Minutes();
            e.Done = f.Done();
            break;
        }
        // Only the cost is read, so a redeem's Day stays Days::Invalid even when the record has a
        // day.
        case Redeem: e.Cost = RedeemV(doc).Cost(); break;
    }
    return e;
}

void ScoreIndex::Settle(Kind kind, const std::vector<DocPtr>& docs) {
    std::vector<Entry>& entries = entries_[kind];
    for (std::uint32_t at : pending_[kind]) {
        // A place past the end of the documents is dropped for good, since the queue is cleared
        // below.
        if (at >= docs.size()) continue;
        // With 2 entries and place 5 this grows to 6; places 2 to 4 stay blank and not live until
        // they are touched themselves.
        if (at >= entries.size()) entries.resize(at + 1);
        entries[at] = Read(kind, docs[at]);
    }
    pending_[kind].clear();
}

void ScoreIndex::Clear() {
    for (auto& e : entries_) e.clear();
    for (auto& p : pending_) p.clear();
}

}  // namespace Tavrel::Core
