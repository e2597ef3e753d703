#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/Db.h"
#include "core/QuietRule.h"
#include "rules/Plan.h"
#include "rules/PlanEntry.h"

namespace Tavrel::Core {

// Turns the store into every notification and alarm of the coming three weeks. It reads the
// store only and keeps nothing between builds; the host replans after every change.
class Planner {
public:
    // A text key to its text in the current language (the host passes Loc::T).
    using TextLookup = std::function<std::string(std::string_view)>;

    static constexpr std::int32_t HorizonDays = 21;  // logical days, today included
    static constexpr std::size_t MaxEntries = 450;

    // timerEndAt is the end of the running task timer or focus session, 0 or past when none runs.
    static Plan Build(Db& db, const Clock& clock, const TextLookup& t, std::int64_t timerEndAt,
                      std::string_view timerTitle);

    // "{task}" and "{goal}" become the title when there is one (an empty title counts), "{n}"
    // and "{days}" become n, "{percent}" becomes percent, in ASCII digits. One pass over the
    // template: a title that itself reads "{n}" stays as it is.
    static std::string Fill(std::string_view tmpl, std::optional<std::string_view> title, std::int32_t n,
                            std::int32_t percent);

    // Quiet hours: false drops the entry; true keeps it, perhaps moved to a window's end. A
    // matching window is looked for again after every move, and a fourth move drops the entry.
    static bool Resolve(PlanEntry& e, const std::vector<QuietRule>& rules, const Clock& clock, std::int32_t depth);
    static bool ApplyQuiet(PlanEntry& e, const std::vector<QuietRule>& rules, const Clock& clock);
    // Whether the instant lies in the rule's window in local calendar time, and where that window
    // ends (0 when it does not). An overnight rule's weekdays name the evening it starts on.
    static bool InWindow(std::int64_t at, const QuietRule& rule, const Clock& clock, std::int64_t& windowEnd);

    static std::string Pick(std::string_view chosen, std::string_view fallback);
};

}  // namespace Tavrel::Core
