#pragma once

#include <string_view>

#include "core/MapView.h"

namespace Tavrel::Core {

// One element of a task's "reminders" list.
class Reminder : public MapView {
public:
    using MapView::MapView;

    TAVREL_FIELD(Id, TextField{"id"})  // "r_" + 16 characters; part of the task's notification ids
    TAVREL_FIELD(Time, TextField{"time", "09:00"})
    TAVREL_FIELD(Sound, TextField{"sound"})  // empty = the default sound
    TAVREL_FIELD(Loud, BoolField{"loud"})
    TAVREL_FIELD(Alarm, BoolField{"alarm"})
    TAVREL_FIELD(Vibrate, BoolField{"vibrate", true})

    // {"id", "time", "sound", "loud", "alarm", "vibrate"} in this order, with a new id.
    static Reminder Create(std::string_view time);
};

}  // namespace Tavrel::Core
