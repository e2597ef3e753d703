/*
 * Matches part names against Order and derives a part for tasks that store none. Rank is the
 * position in Order, so rearranging that array changes the sort.
 */
#include "core/DayPart.h"

#include <algorithm>

#include "core/Days.h"
#include "core/TaskV.h"

namespace Tavrel::Core {

bool DayPart::IsValid(std::string_view p) { return std::find(Order.begin(), Order.end(), p) != Order.end(); }

std::int32_t DayPart::Rank(std::string_view p) {
    auto it = std::find(Order.begin(), Order.end(), p);
    return static_cast<std::int32_t>(it == Order.end() ? Order.size() - 1 : it - Order.begin());
}

std::string_view DayPart::OfMinute(std::int32_t minute) {
    std::int32_t m = minute % 1440;
    // The remainder keeps the sign of the input, so -30 becomes 1410, which is Night.
    if (m < 0) m += 1440;
    if (m >= 240 && m < 720) return Morning;
    if (m >= 720 && m < 960) return Noon;
    if (m >= 960 && m < 1260) return Evening;
    // Night spans midnight: 1260..1439 and 0..239 both end up here.
    return Night;
}

std::string DayPart::Of(const TaskV& t) {
    std::string part = t.Part();
    if (!part.empty()) return part;
    std::int32_t earliest = -1;
    for (const Reminder& r : t.Reminders()) {
        // ParseTime gives -1 for bad text, so such reminders are skipped; "07:30" gives 450, hence
        // Morning.
        std::int32_t m = Days::ParseTime(r.Time());
        if (m >= 0 && (earliest < 0 || m < earliest)) earliest = m;
    }
    return earliest < 0 ? std::string(Any) : std::string(OfMinute(earliest));
}

}  // namespace Tavrel::Core
