#pragma once

#include <string_view>

#include "core/MapView.h"

namespace Tavrel::Core {

// One element of the settings' "nudges": a reminder at a fixed time, tied to no task.
class Nudge : public MapView {
public:
    using MapView::MapView;

    TAVREL_FIELD(Id, TextField{"id"})  // "n_" + 16 characters
    TAVREL_FIELD(Time, TextField{"time", "09:00"})
    // Weekdays, 0 = Sunday; empty = every day.
    TAVREL_GETTER(DaysOfWeek, Data(), IntsField{"days"})
    TAVREL_SETTER(Days, Data(), IntsField{"days"})
    TAVREL_FIELD(Enabled, BoolField{"enabled", true})
    TAVREL_FIELD(Loud, BoolField{"loud"})
    TAVREL_FIELD(Sound, TextField{"sound"})  // empty = the default sound

    // {"id", "time", "days": [], "enabled", "loud", "sound"} in this order, with a new id.
    static Nudge Create(std::string_view time);
};

}  // namespace Tavrel::Core
