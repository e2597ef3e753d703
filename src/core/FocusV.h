#pragma once

#include "core/FocusStatus.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// One focus session (kind "focus"). A failed one also carries "why" ("left", "gave_up").
class FocusV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(StartedAt, LongField{"startedAt"})
    TAVREL_FIELD(EndedAt, LongField{"endedAt"})
    TAVREL_FIELD(Minutes, IntField{"minutes", 25, 1, 240})
    TAVREL_FIELD(Status, ChoiceField{"status", FocusStatus::Running, FocusStatus::Done, FocusStatus::Failed})
    // A tombstone is neither, whatever its status says.
    bool Done() const { return !D->Deleted && Status() == FocusStatus::Done; }
    bool Failed() const { return !D->Deleted && Status() == FocusStatus::Failed; }
    TAVREL_FIELD(Building, TextField{"building", "house"})
    TAVREL_FIELD(TaskId, TextField{"taskId"})
    TAVREL_FIELD(Label, TextField{"label"})
    TAVREL_FIELD(Seed, IntField{"seed"})
    TAVREL_FIELD(DayKey, TextField{"day"})
    TAVREL_FIELD(Xp, IntField{"xp"})
    TAVREL_FIELD(Coins, IntField{"coins"})
    TAVREL_FIELD(Room, TextField{"room"})
};

}  // namespace Tavrel::Core
