#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// An alarm clock entry (kind "alarm").
class AlarmV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(Label, TextField{"label"})  // empty = the standard alarm title
    TAVREL_FIELD(Time, TextField{"time", "07:00"})
    // Weekdays it rings on, 0 = Sunday; empty = once, on Date.
    TAVREL_GETTER(DaysOfWeek, Data(), IntsField{"days"})
    TAVREL_SETTER(Days, Data(), IntsField{"days"})
    TAVREL_FIELD(Date, TextField{"date"})
    TAVREL_FIELD(Enabled, BoolField{"enabled", true})
    TAVREL_FIELD(Sound, TextField{"sound", "tav_alarm_rise"})
    TAVREL_FIELD(Vibrate, BoolField{"vibrate", true})
    TAVREL_FIELD(Snooze, IntField{"snooze", 9, 0, 60})  // minutes
    TAVREL_FIELD(RingMinutes, IntField{"ringMinutes", 5, 1, 30})
    TAVREL_FIELD(BoostVolume, BoolField{"boostVolume", true})
    TAVREL_FIELD(TaskId, TextField{"taskId"})
    TAVREL_FIELD(Voice, BoolField{"voice", true})
};

}  // namespace Tavrel::Core
