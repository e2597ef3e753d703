/*
 * Starts a reminder that vibrates but is neither loud nor an alarm, with its sound key present
 * though empty.
 */
#include "core/Reminder.h"

#include "core/Ids.h"

namespace Tavrel::Core {

Reminder Reminder::Create(std::string_view time) {
    Reminder r(Json::NewMap(6));
    r.SetId(Ids::New("r"));
    r.SetTime(time);
    r.SetSound("");
    r.SetLoud(false);
    r.SetAlarm(false);
    r.SetVibrate(true);
    return r;
}

}  // namespace Tavrel::Core
