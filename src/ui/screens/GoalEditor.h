#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Doc.h"
#include "core/GoalV.h"
#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Makes or changes a goal on a private copy of its record; only Save stores it, so leaving by
// the back button throws every edit away. Drop and reopen change the status and then save.
class GoalEditor : public View {
public:
    // The four ways of measuring, in the order the chooser lists them.
    static constexpr std::string_view Metrics[] = {"milestones", "minutes", "count", "days"};

    // None: a new goal from today to 90 days on, measured by milestones.
    explicit GoalEditor(std::optional<Core::GoalV> existing);

    bool RedrawOnChange() const override { return false; }
    void Build(Platform::Object* body) override;

    void LinkTasks(Platform::Object* parent, bool timersOnly);
    void Save();

    // The working copy, for tests.
    const Core::GoalV& Draft() const { return g_; }

private:
    // The target a metric starts with when it is chosen.
    static double DefaultTarget(std::string_view metric);
    void PickMetric(int index);
    // The linked set: the stored task ids, then the tasks that link themselves here and were not
    // switched off.
    std::vector<std::string> Linked() const;

    bool isNew_;
    Core::DocPtr draft_;
    Core::GoalV g_;
    // Tasks whose own link points here and that were switched off: cleared on Save.
    std::vector<std::string> unlinkFromTask_;
};

}  // namespace Tavrel::UI
