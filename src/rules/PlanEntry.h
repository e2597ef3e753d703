#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Json.h"

namespace Tavrel::Core {

// One notification or alarm of the plan.
class PlanEntry {
public:
    std::string Id;
    std::int64_t At = 0;  // UTC, Unix ms
    std::string Kind;     // a PlanKinds value
    std::string Title;
    std::string Body;
    std::string BodyAllDone;  // only the review has one: the body when every candidate is done
    std::string Sound;
    bool Loud = false;
    bool Vibrate = true;
    bool AlarmStyle = false;  // quiet rules that allow alarms let it through
    std::string TaskId;
    std::string Day;  // day key of the day it belongs to
    // (task id, title) pairs the plugin fills the texts' placeholders from, in order.
    std::vector<std::pair<std::string, std::string>> Candidates;
    bool SkipIfDone = false;
    std::int32_t Snooze = 0;       // minutes
    std::int32_t RingMinutes = 0;
    bool BoostVolume = false;
    bool Voice = false;
    std::string SourceId;  // the record or fixed word behind the entry
    // Quiet hours may delay it but never drop it. The planner's own flag: not written out.
    bool MustDeliver = false;

    // Every key, always, in the plugin's order.
    MapPtr ToJson() const;
};

}  // namespace Tavrel::Core
