#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/MapView.h"

namespace Tavrel::Core {

// One element of the settings' "quiet": a quiet-hours window.
class QuietRule : public MapView {
public:
    using MapView::MapView;

    TAVREL_FIELD(Id, TextField{"id"})  // "q_" + 16 characters
    TAVREL_FIELD(Name, TextField{"name"})
    // Weekdays the window starts on, 0 = Sunday; empty = every day.
    TAVREL_GETTER(DaysOfWeek, Data(), IntsField{"days"})
    TAVREL_SETTER(Days, Data(), IntsField{"days"})
    TAVREL_FIELD(From, TextField{"from", "22:00"})
    TAVREL_FIELD(To, TextField{"to", "07:00"})  // earlier than From: the window runs past midnight
    TAVREL_FIELD(Enabled, BoolField{"enabled", true})
    TAVREL_FIELD(AllowAlarms, BoolField{"alarms", true})
    // "skip" drops what falls inside the window, "delay" moves it to the window's end.
    TAVREL_FIELD(Mode, ChoiceField{"mode", "skip", "delay"})

    // {"id", "name", "from", "to", "enabled", "alarms", "mode": "skip", "days"} in this order.
    static QuietRule Create(std::string_view name, std::string_view from, std::string_view to,
                            const std::vector<std::int32_t>& days);
};

}  // namespace Tavrel::Core
