#pragma once

#include <cstdint>
#include <string>

#include "ui/screens/PlainScreen.h"

namespace Tavrel::UI {

// The task timer screen for a task (none: the empty id) and a day; shows its title until built.
class TimerScreen : public PlainScreen {
public:
    TimerScreen(std::string taskId, std::int32_t day)
        : PlainScreen("timer.title", true), taskId_(std::move(taskId)), day_(day) {}

    bool RedrawOnChange() const override { return false; }
    const std::string& TaskId() const { return taskId_; }
    std::int32_t Day() const { return day_; }

private:
    std::string taskId_;
    std::int32_t day_;
};

}  // namespace Tavrel::UI
