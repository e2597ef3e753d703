#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// What one rules-engine operation reports to the screens and the mascot; which fields a type
// carries is the engine's business.
class Reaction {
public:
    std::string Type;  // one of ReactionTypes
    std::int32_t Xp = 0;
    std::int32_t Coins = 0;
    std::int32_t Level = 0;
    std::string Code;
    std::string TaskId;
    std::string Title;
    bool Gem = false;
    std::int32_t Days = 0;

    explicit Reaction(std::string_view type) : Type(type) {}
};

}  // namespace Tavrel::Core
