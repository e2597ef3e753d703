#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// A clean-streak tracker, one habit being quit (kind "quit").
class QuitV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(Title, TextField{"title"})
    TAVREL_FIELD(Icon, TextField{"icon", "shield-check"})
    TAVREL_FIELD(Color, TextField{"color", "#5FD0FF"})
    TAVREL_FIELD(Start, LongField{"start"})  // Unix ms; 0 or less = the settings' StartedAt
    TAVREL_FIELD(GoalDays, IntField{"goalDays", 90, 1, 5000})
    TAVREL_FIELD(CostPerDay, NumField{"costPerDay", 0, 0})
    TAVREL_FIELD(Currency, TextField{"currency"})
    TAVREL_FIELD(MinutesPerDay, IntField{"minutesPerDay", 0, 0, 1440})
    TAVREL_FIELD(Why, TextField{"why"})
    TAVREL_FIELD(Archived, BoolField{"archived"})
    TAVREL_FIELD(OnHome, BoolField{"onHome", true})
    TAVREL_FIELD(Discreet, BoolField{"discreet", true})
    TAVREL_FIELD(Order, NumField{"order"})
};

}  // namespace Tavrel::Core
