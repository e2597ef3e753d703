#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// Record ids: random ones (prefix + "_" + 16 characters of Alphabet) and the ids derived from a
// task, day, bonus or badge, which make those records unique per key.
class Ids {
public:
    static constexpr std::string_view Alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view SettingsId = "settings";
    static constexpr std::string_view LegacyQuit = "q_vessa";
    static constexpr std::size_t MaxLength = 96;

    // Safe from any thread: the one shared generator is drawn from under its lock.
    static std::string New(std::string_view prefix);
    static std::string Completion(std::string_view taskId, std::int32_t day);
    static std::string Checkin(std::int32_t day);
    static std::string Bonus(std::string_view type, std::string_view key);
    static std::string Badge(std::string_view code);
    static std::string Freeze(std::int32_t day);
    // The day a Freeze id names; Days::Invalid for any other id.
    static std::int32_t FreezeDay(std::string_view id);
    // Ids end up in file names and service paths, so only a short run of plain ASCII passes.
    static bool IsValid(std::string_view id);
};

}  // namespace Tavrel::Core
