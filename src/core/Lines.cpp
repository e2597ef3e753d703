/*
 * Turns one compile-time table into two read-only views: a map sorted by id for lookup, and a list
 * of ids in table order. Each view is built on its first call and then kept for the rest of the
 * run, so no set-up call is needed. Get goes through the map, so it builds the map if nothing has
 * yet.
 */
#include "core/Lines.h"

#include <array>

namespace Tavrel::Core {

namespace {

// The array size must match the number of rows: too few would leave blank rows at the end, and Get
// would then find an empty id.
struct Row {
    std::string_view Id, Pose, Face;
};

// In the table's order; callers and the art rely on the ids as written.
constexpr std::array<Row, 66> Table{{
    {"hello_first", "hi1", "happy"},
    {"morning_1", "idle", "happy"},
    {"morning_2", "hi1", "happy"},
    {"afternoon_1", "idle", "neutral"},
    {"evening_1", "tilt", "relaxed"},
    {"night_1", "tilt", "relaxed"},
    {"welcome_back", "hi1", "happy"},
    {"done_1", "cheer", "happy"},
    {"done_2", "idle", "happy"},
    {"done_3", "hip", "relaxed"},
    {"done_4", "heart", "happy"},
    {"done_5", "cheer", "happy"},
    {"done_photo", "idle", "surprised"},
    {"crit", "cheer", "happy"},
    {"all_done", "cheer", "happy"},
    {"perfect_day", "heart", "happy"},
    {"chest", "cheer", "happy"},
    {"level_up", "cheer", "happy"},
    {"badge", "heart", "happy"},
    {"streak_7", "cheer", "happy"},
    {"streak_30", "heart", "happy"},
    {"mission_set", "hip", "relaxed"},
    {"mission_done", "cheer", "happy"},
    {"timer_start", "idle", "neutral"},
    {"timer_done", "cheer", "happy"},
    {"nag_1", "hip", "angry"},
    {"nag_2", "tilt", "neutral"},
    {"nag_3", "hip", "relaxed"},
    {"nag_4", "idle", "neutral"},
    {"behind_goal", "hip", "angry"},
    {"goal_close", "cheer", "happy"},
    {"goal_done", "cheer", "happy"},
    {"streak_lost", "down", "sad"},
    {"comeback", "hi1", "happy"},
    {"vessa_strong", "hip", "relaxed"},
    {"vessa_breathe", "heart", "relaxed"},
    {"vessa_proud", "heart", "happy"},
    {"vessa_milestone", "cheer", "happy"},
    {"vessa_slip", "down", "sad"},
    {"tap_1", "idle", "happy"},
    {"tap_2", "hi1", "happy"},
    {"tap_3", "tilt", "neutral"},
    {"tap_4", "heart", "happy"},
    {"checkin", "tilt", "relaxed"},
    {"alarm", "hi1", "happy"},
    {"goodnight", "tilt", "relaxed"},
    {"photo_need", "hip", "relaxed"},
    {"undo", "idle", "surprised"},
    {"reward_redeem", "cheer", "happy"},
    {"coins_low", "hip", "angry"},
    {"urge_sos", "hip", "relaxed"},
    {"morning_3", "hi2", "happy"},
    {"afternoon_2", "idle", "happy"},
    {"evening_2", "tilt", "relaxed"},
    {"night_2", "heart", "relaxed"},
    {"done_6", "cheer", "happy"},
    {"done_7", "hip", "relaxed"},
    {"tap_5", "idle", "surprised"},
    {"tap_6", "hi1", "happy"},
    {"focus_start", "hip", "relaxed"},
    {"focus_done", "cheer", "happy"},
    {"focus_done_2", "heart", "happy"},
    {"focus_fail", "down", "sad"},
    {"quit_new", "heart", "relaxed"},
    {"smart_day", "hi1", "happy"},
    {"todo_done", "cheer", "happy"},
}};

}  // namespace

const std::map<std::string, Line, std::less<>>& Lines::All() {
    static const auto all = [] {
        std::map<std::string, Line, std::less<>> m;
        // emplace skips an id already present, so a repeated row would keep its first pose and
        // face here but appear twice in Order.
        for (const Row& r : Table) m.emplace(std::string(r.Id), Line(r.Id, r.Pose, r.Face));
        return m;
    }();
    return all;
}

// Starts with "hello_first", where All starts with "afternoon_1". The views point at string
// literals, so they stay valid after the call.
const std::vector<std::string_view>& Lines::Order() {
    static const auto order = [] {
        std::vector<std::string_view> ids;
        for (const Row& r : Table) ids.push_back(r.Id);
        return ids;
    }();
    return order;
}

const Line* Lines::Get(std::string_view id) {
    const auto& all = All();
    // The map's std::less<> compares the view with the stored strings directly, so no temporary
    // string is made.
    auto it = all.find(id);
    // The pointer leads into the static map, which is not changed once built, so callers may keep
    // it but must not delete it.
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace Tavrel::Core
