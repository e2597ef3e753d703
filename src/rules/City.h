#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FocusV.h"

namespace Tavrel::Core {

class Clock;
class Db;

struct BuildingDef {
    std::string_view Id;
    std::int32_t MinMinutes;  // the shortest session that earns it
};

// One placed session of the city map.
struct CityLot {
    FocusV Session;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool Ruin = false;
    std::string Building;  // "ruin" for a failed session; an unknown building shows as "house"
};

struct FocusStats {
    std::int32_t Buildings = 0;
    std::int32_t Ruins = 0;
    std::int64_t Minutes = 0;
    std::int64_t MinutesToday = 0;
    std::int64_t MinutesWeek = 0;
    std::int32_t SessionsToday = 0;
    std::int64_t BestDayMinutes = 0;
    std::int32_t StreakDays = 0;
    std::map<std::string, std::int32_t> ByBuilding;  // by the stored id, known or not
    std::vector<std::int64_t> Last14;                 // today - 13 .. today
};

// The focus timer's city: the buildings and what a session earns, the map and the statistics.
class City {
public:
    static constexpr std::int32_t MinMinutes = 10;
    static constexpr std::int32_t MaxMinutes = 180;
    static constexpr std::int32_t GraceSeconds = 15;

    static constexpr std::array<BuildingDef, 11> Buildings = {{
        {"house", 10},
        {"park", 15},
        {"cafe", 20},
        {"library", 30},
        {"lighthouse", 40},
        {"tower", 45},
        {"clocktower", 60},
        {"pagoda", 60},
        {"skyscraper", 90},
        {"observatory", 90},
        {"castle", 120},
    }};
    static constexpr std::array<std::string_view, 6> Themes = {"day", "sunset", "night", "sakura", "snow", "aurora"};

    static const BuildingDef* Def(std::string_view id);
    static bool Allowed(std::string_view id, std::int32_t minutes);
    // Among equal minimums the later row wins; "house" when none is reached.
    static std::string_view BestFor(std::int32_t minutes);
    static std::int32_t XpFor(std::int32_t minutes, bool linkedToTimerTask);
    static std::int32_t CoinsFor(std::int32_t minutes);

    // Live sessions by start, then id.
    static std::vector<FocusV> Sessions(const Db& db);
    static std::optional<FocusV> Running(const Db& db);
    // The n-th place of a square spiral around (0, 0): ring r holds 8r places.
    static void LotPosition(std::int32_t n, std::int32_t& x, std::int32_t& y);
    // Running sessions take no place, so the map never has a gap where one was.
    static std::vector<CityLot> Layout(const Db& db);
    // Reads the settings, which inserts an unstamped settings record into a store without one.
    static FocusStats Stats(Db& db, const Clock& clock);
};

}  // namespace Tavrel::Core
