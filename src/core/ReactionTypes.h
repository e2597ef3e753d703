/*
 * Holds the strings that tell one Reaction from another, as views of literals that live as long as
 * the program. Reaction copies the view it is given into its own std::string, and comparing that
 * string is exact and case-sensitive. Each value is the constant's name with a small first letter,
 * so PhotoBonus is "photoBonus".
 */
#pragma once

#include <string_view>

namespace Tavrel::Core {

// The type strings of Reaction.
class ReactionTypes {
public:
    static constexpr std::string_view Done = "done";
    static constexpr std::string_view Mission = "mission";
    static constexpr std::string_view Progress = "progress";
    static constexpr std::string_view Crit = "crit";
    static constexpr std::string_view PhotoBonus = "photoBonus";
    static constexpr std::string_view PhotoNeeded = "photoNeeded";
    static constexpr std::string_view Undo = "undo";
    static constexpr std::string_view Skip = "skip";
    // ScoreIndex compares a bonus's type with its own "perfect" literal, so changing this string
    // does not change that test.
    static constexpr std::string_view Perfect = "perfect";
    static constexpr std::string_view PerfectLost = "perfectLost";
    static constexpr std::string_view ChestReady = "chestReady";
    static constexpr std::string_view Chest = "chest";
    static constexpr std::string_view Badge = "badge";
    static constexpr std::string_view LevelUp = "levelUp";
    static constexpr std::string_view Slip = "slip";
    static constexpr std::string_view Urge = "urge";
    static constexpr std::string_view Checkin = "checkin";
    static constexpr std::string_view Redeem = "redeem";
    static constexpr std::string_view CoinsLow = "coinsLow";
    static constexpr std::string_view GoalDone = "goalDone";
    // Inside this class the plain name means this string, not the Milestone view of the same
    // namespace.
    static constexpr std::string_view Milestone = "milestone";
    static constexpr std::string_view VessaMilestone = "vessaMilestone";
    static constexpr std::string_view Streak = "streak";
    static constexpr std::string_view FocusDone = "focusDone";
    static constexpr std::string_view FocusFailed = "focusFailed";
};

}  // namespace Tavrel::Core
