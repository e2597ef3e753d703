#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Db.h"
#include "rules/DayStatus.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The today tab's root and the first screen the user sees: the greeting, the day's progress and
// level, the day's tasks in smart order by part of the day, the mascot, and the cards that invite
// the next step. It only reads records; every change goes through the engine or a pushed screen,
// and the data change rebuilds it.
class TodayScreen : public View {
public:
    bool IsTabRoot() const override { return true; }
    void Build(Platform::Object* body) override;

    // The greeting for the local minute of the day.
    static std::string Greeting();
    // The heading of a part of the day ("" is any time, "mission" and "todo" too).
    static Platform::Object* PartHead(Platform::Object* parent, std::string_view part, bool now);
    // The mascot card, resting in a pose that follows the day.
    static Platform::Object* Character(Platform::Object* parent, const Core::DayStatus& status, float height);
    static std::int64_t XpToday(const Core::Db& db, std::int32_t day);
    // Five mood buttons that call pick(1..5).
    static Platform::Object* MoodRow(Platform::Object* parent, std::function<void(int)> pick);
    static void SmartDayButton();
    static void NewMission();

    // The done rows are shown while open rows remain.
    bool ShowDone() const { return showDone_; }

private:
    void TasksCard(Platform::Object* body, const Core::DayStatus& status, std::int32_t today);
    void Cards(Platform::Object* body, const Core::DayStatus& status, std::int32_t today);

    bool showDone_ = false;
};

}  // namespace Tavrel::UI
