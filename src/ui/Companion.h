#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "rules/Random.h"

namespace Tavrel::UI {

class CompanionView;

// Decides whether and where the mascot says a line: the voice plays, and the words go to the
// first live mascot view, or to a floating bubble when none is on screen. Main thread only.
class Companion {
public:
    // An unforced line waits out a line said this recently while its voice still plays.
    static constexpr double Gap = 1.2;
    // Seconds of text beyond the clip, and the least a line stays.
    static constexpr double Linger = 0.8;
    static constexpr double Least = 2.6;
    static constexpr std::int64_t AwayMs = 1199999;       // a return after more than this greets
    static constexpr std::int64_t LongAwayMs = 172800000;  // ... with "welcome_back"
    static constexpr std::string_view LastSeenKey = "tav.lastSeen";

    // Views in registration order.
    static std::vector<Platform::Handle<CompanionView>> Views;
    static std::shared_ptr<Core::Random> Rng;

    static void Say(std::string_view lineId, bool force = false);
    static void Greet(bool firstOfSession);
    // The settings' mascot switch.
    static bool On();
    static std::string TimeOfDayLine();
    static std::string TapLine();
    // The first of the frame's fallbacks whose picture exists.
    static std::string Frame(std::string_view pose, std::string_view face);
    static void Register(CompanionView* view);
    static void Unregister(CompanionView* view);

    static double LastSaid() { return lastSaid_; }
    static const std::string& LastLine() { return lastLine_; }
    // Back to the process's start (tests).
    static void Reset();

private:
    static inline double lastSaid_ = -100;
    static inline std::string lastLine_;
};

}  // namespace Tavrel::UI
