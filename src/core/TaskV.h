#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DayPart.h"
#include "core/RecordView.h"
#include "core/Reminder.h"
#include "core/ScheduleKind.h"
#include "core/TaskType.h"

namespace Tavrel::Core {

// A task or habit (kind "task").
class TaskV : public RecordView {
    // Fields whose getter has a rule of its own.
    static constexpr IntField TargetField{"target", 1};
    static constexpr TextField PartField{"part"};

public:
    using RecordView::RecordView;

    TAVREL_FIELD(Title, TextField{"title"})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Icon, TextField{"icon", "square-check-big"})
    TAVREL_FIELD(Color, TextField{"color", "#FF6FA6"})
    TAVREL_FIELD(Category, TextField{"category", "other"})
    TAVREL_FIELD(Type, ChoiceField{"type", TaskType::Check, TaskType::Timer, TaskType::Count})
    // Minutes of a timer task, amount of a count task: at least 1, and always 1 for a check task.
    std::int32_t Target() const;
    TAVREL_SETTER(Target, Data(), TargetField)
    TAVREL_FIELD(Unit, TextField{"unit"})
    TAVREL_FIELD(Difficulty, IntField{"difficulty", 2, 1, 4})
    TAVREL_FIELD(Photo, ChoiceField{"photo", "off", "bonus", "required"})
    TAVREL_FIELD(Mission, BoolField{"mission"})
    TAVREL_FIELD(MissionXp, IntField{"missionXp", 100, 0})
    TAVREL_FIELD(GoalId, TextField{"goalId"})
    TAVREL_FIELD(Archived, BoolField{"archived"})
    TAVREL_FIELD(Paused, BoolField{"paused"})
    TAVREL_FIELD(Order, NumField{"order"})
    TAVREL_FIELD(Start, TextField{"start"})  // day keys of the first and last active day
    TAVREL_FIELD(End, TextField{"end"})
    // A DayPart; a value that is not one reads, and is written, as Any.
    std::string Part() const;
    void SetPart(std::string_view part);

    // The schedule map itself. Reading it stores an empty map when "schedule" is missing or not
    // a map, as a plain edit of the data: nothing is marked changed, so a read never dirties a
    // record. Writers put the keys without a setter straight into this map.
    MapPtr Schedule() const { return J::MapOrNew(Data(), "schedule"); }
    TAVREL_GETTER(ScheduleKindValue, Schedule(), TextField{"kind", ScheduleKind::Daily})
    TAVREL_SETTER(ScheduleKindValue, Schedule(), TextField{"kind", ScheduleKind::Daily})
    TAVREL_GETTER(ScheduleDays, Schedule(), IntsField{"days"})  // weekdays, 0 = Sunday
    TAVREL_GETTER(ScheduleEvery, Schedule(), IntField{"every", 2, 2})
    TAVREL_GETTER(SchedulePerWeek, Schedule(), IntField{"perWeek", 3, 1, 7})
    TAVREL_GETTER(ScheduleMonthDays, Schedule(), IntsField{"monthDays"})  // 1..31, -1 = last day
    TAVREL_GETTER(ScheduleDate, Schedule(), TextField{"date"})

    TAVREL_FIELD(Reminders, ViewsField<Reminder>{"reminders"})

    // Base experience of one completion: 10, 20, 35, 60 for difficulty 1..4.
    std::int32_t BaseXp() const;
};

}  // namespace Tavrel::Core
