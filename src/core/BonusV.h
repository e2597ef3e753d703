#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// Experience and coins granted outside completions (kind "bonus", id "b_" + type + "_" + key).
class BonusV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(Type, TextField{"type"})  // "perfect", "chest", "badge", "goal" or "quit"
    TAVREL_FIELD(Xp, IntField{"xp"})
    TAVREL_FIELD(Coins, IntField{"coins"})
    TAVREL_FIELD(Label, TextField{"label"})
    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(Gem, BoolField{"gem"})
};

}  // namespace Tavrel::Core
