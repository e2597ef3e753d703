#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Reaction.h"
#include "core/TaskV.h"

namespace Tavrel::UI {

// The app's one running task timer: a countdown for a timed task that keeps running while its
// screen is closed or the app is gone, because its end is an absolute time kept in the device's
// preferences after every change. Its elapsed whole minutes become progress on the task when it
// is finished. Static state, read back from the preferences the first time it is used.
class Timer {
public:
    using Reactions = std::vector<Core::Reaction>;
    static constexpr std::string_view Key = "tav.timer";

    // Forgets the state, so that the next use reads it again from the running host's preferences
    // (as a new run of the app would). Without a host the clock reads 0, nothing is stored and
    // nothing is logged.
    static void Forget();

    static const std::string& TaskId();
    static const std::string& Title();
    static std::int32_t Day();
    static std::int64_t EndAt();
    static std::int64_t PausedLeft();
    static std::int64_t StartedAt();
    static std::int32_t PlannedMinutes();

    static bool Running();
    static bool Paused();
    static bool Active();
    // Milliseconds left: never negative while running, frozen while paused.
    static std::int64_t Left();

    // Overwrites whatever timer was there without logging it.
    static void Start(const Core::TaskV& task, std::int32_t day, std::int32_t minutes);
    static void Pause();
    static void Resume();
    static void Add(std::int32_t minutes);
    // Logs the elapsed whole minutes (halves to even) on the task and clears the timer; the caller
    // presents the reactions.
    static Reactions Finish();
    // Keeps Day and StartedAt.
    static void Clear();

private:
    struct State;
    static State& Raw();
    static State& S();  // loaded
    static void Save();
};

}  // namespace Tavrel::UI
