#pragma once

#include <string>

#include "core/TaskV.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The tasks tab's root: every task grouped into missions, active, paused and archived, each
// opening the task editor; a reorder mode for the active group; and, with no task yet, the
// suggested starter tasks.
class TasksScreen : public View {
public:
    bool IsTabRoot() const override { return true; }
    void Build(Platform::Object* body) override;

    // The suggestions under a parent; a tap creates that task.
    static void Starter(Platform::Object* parent);
    // A task's schedule in one line.
    static std::string ScheduleText(const Core::TaskV& task);

    bool Reordering() const { return reorder_; }

private:
    bool reorder_ = false;
};

}  // namespace Tavrel::UI
