#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// The mood check-in of one logical day (kind "checkin", id "k_" + day key).
class CheckinV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(Mood, IntField{"mood", 0, 0, 5})  // 1..5 once given, 0 = not given
    TAVREL_FIELD(Energy, IntField{"energy", 0, 0, 5})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Gratitude, TextField{"gratitude"})
    TAVREL_FIELD(Xp, IntField{"xp"})
    TAVREL_FIELD(Coins, IntField{"coins"})
    TAVREL_FIELD(At, LongField{"at"})
};

}  // namespace Tavrel::Core
