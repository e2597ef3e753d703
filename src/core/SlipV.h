#pragma once

#include "core/Ids.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// One slip of a clean-streak tracker (kind "slip").
class SlipV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(Trigger, TextField{"trigger"})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Mood, IntField{"mood"})
    // Slips of older data carry no tracker and belong to the legacy one.
    TAVREL_FIELD(QuitId, FilledField{"quitId", Ids::LegacyQuit})
};

}  // namespace Tavrel::Core
