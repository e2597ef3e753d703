#pragma once

#include "core/Ids.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// One resisted urge (kind "urge").
class UrgeV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(Intensity, IntField{"intensity", 3, 1, 5})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Xp, IntField{"xp"})
    TAVREL_FIELD(Coins, IntField{"coins"})
    // Urges of older data carry no tracker and belong to the legacy one.
    TAVREL_FIELD(QuitId, FilledField{"quitId", Ids::LegacyQuit})
};

}  // namespace Tavrel::Core
