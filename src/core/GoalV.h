/*
 * Gives typed access to a goal's stored data: each field line generates a getter and a setter that
 * go to the record's map on every call, so the view keeps no copies of the values.
 */
#pragma once

#include "core/Milestone.h"
#include "core/RecordView.h"

namespace Tavrel::Core {

// A goal (kind "goal").
class GoalV : public RecordView {
public:
    using RecordView::RecordView;

    // Limits apply on reading only: a stored target of -5 reads as 0.
    TAVREL_FIELD(Title, TextField{"title"})
    TAVREL_FIELD(Why, TextField{"why"})
    TAVREL_FIELD(Icon, TextField{"icon", "target"})
    TAVREL_FIELD(Color, TextField{"color", "#5FD0FF"})
    TAVREL_FIELD(Deadline, TextField{"deadline"})  // day keys or empty
    TAVREL_FIELD(Start, TextField{"start"})
    TAVREL_FIELD(Metric, ChoiceField{"metric", "milestones", "minutes", "count", "days"})
    TAVREL_FIELD(Target, NumField{"target", 0, 0})
    TAVREL_FIELD(TaskIds, StringsField{"taskIds"})
    TAVREL_FIELD(RewardText, TextField{"reward"})
    TAVREL_FIELD(Status, ChoiceField{"status", "active", "done", "dropped"})
    TAVREL_FIELD(DoneAt, LongField{"doneAt"})
    TAVREL_FIELD(Milestones, ViewsField<Milestone>{"milestones"})
};

}  // namespace Tavrel::Core
