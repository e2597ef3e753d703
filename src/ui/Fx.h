#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reaction.h"
#include "rules/Random.h"

namespace Tavrel::UI {

// Presents what one rules-engine operation reports: sounds, vibration, toasts, confetti, the
// floating experience and coins, at most one celebration sheet and otherwise at most one mascot
// line. Each list is presented on its own, within the call; the effects then run by themselves on
// the shell's layers. Main thread only.
class Fx {
public:
    static constexpr float Volume = 0.8f;

    // Draws the mascot's chance lines.
    static std::shared_ptr<Core::Random> Rng;

    static void Show(const std::vector<Core::Reaction>& reactions);
    static void Show(const std::optional<std::vector<Core::Reaction>>& reactions) {
        if (reactions) Show(*reactions);
    }
    static void Float(std::string_view text);
    // The sheet of a "levelUp", "badge" or "goalDone" reaction; any other type is a perfect day.
    static void Celebrate(const Core::Reaction& r);
    static std::string BadgeIcon(std::string_view code);
};

}  // namespace Tavrel::UI
