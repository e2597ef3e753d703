/*
 * Starts a nudge enabled and not loud, with an empty day list so that no weekday is left out.
 */
#include "core/Nudge.h"

#include "core/Ids.h"

namespace Tavrel::Core {

Nudge Nudge::Create(std::string_view time) {
    Nudge n(Json::NewMap(6));
    n.SetId(Ids::New("n"));
    n.SetTime(time);
    n.SetDays({});
    n.SetEnabled(true);
    n.SetLoud(false);
    n.SetSound("");
    return n;
}

}  // namespace Tavrel::Core
