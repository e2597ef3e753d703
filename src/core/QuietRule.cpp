/*
 * Starts a window enabled, in skip mode and with alarms allowed; from 22:00 to 07:00 is a normal
 * pair of arguments and runs past midnight.
 */
#include "core/QuietRule.h"

#include "core/Ids.h"

namespace Tavrel::Core {

QuietRule QuietRule::Create(std::string_view name, std::string_view from, std::string_view to,
                            const std::vector<std::int32_t>& days) {
    QuietRule q(Json::NewMap(8));
    q.SetId(Ids::New("q"));
    q.SetName(name);
    q.SetFrom(from);
    q.SetTo(to);
    q.SetEnabled(true);
    q.SetAllowAlarms(true);
    q.SetMode("skip");
    q.SetDays(days);
    return q;
}

}  // namespace Tavrel::Core
