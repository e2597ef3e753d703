#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/TaskV.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/View.h"

namespace Tavrel::UI {

// One timed task's countdown: choose the minutes and start the running task timer, then pause,
// resume, add five minutes or finish it on a large ring. The countdown itself lives in Timer, so
// leaving the screen keeps it running; data changes elsewhere never rebuild the screen, so the
// ring keeps ticking.
class TimerScreen : public View {
public:
    // Without a task the screen shows only an error.
    TimerScreen(std::optional<Core::TaskV> task, std::int32_t day);

    // The task's id, or empty text without a task.
    const std::string& TaskId() const;
    std::int32_t Day() const { return day_; }

    bool RedrawOnChange() const override { return false; }
    bool OnBack() override { return false; }
    void Build(Platform::Object* body) override;

    // Logs the timer's elapsed minutes, lets the mascot say so, presents the reactions and pops.
    void Finish();

    // "mm:ss" under an hour, else "h:mm:ss"; negative times show as zero.
    static std::string Clock(std::int64_t ms);

private:
    std::optional<Core::TaskV> task_;
    std::int32_t day_;
    std::int32_t minutes_;
};

// Moves the ring of the timer screen four times a second while its timer runs, and finishes the
// timer once when its time is up.
class TimerTick : public Platform::Component {
public:
    Platform::Handle<Platform::Image> Ring;
    Platform::Handle<Platform::Label> Label;
    TimerScreen* Screen = nullptr;

protected:
    void Update() override;

private:
    // Holds the running countdown at the size its widest digits fit the ring at, so that it does
    // not change size from second to second.
    void Steady(Platform::Label& label);

    double next_ = 0;
    bool rang_ = false;
    bool steady_ = false;
};

}  // namespace Tavrel::UI
