#pragma once

#include <functional>
#include <vector>

#include "core/Nudge.h"
#include "core/QuietRule.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Everything the notification plan is made from: daily nudges, quiet hours, the morning and
// evening notices, the default sound and the alarms, with what the phone holds at the bottom.
// It keeps no state: each build reads the settings once, and each row's actions hold its index.
class RemindersScreen : public View {
public:
    RemindersScreen() = default;

    void Build(Platform::Object* body) override;

    // A whole-list rewrite of the settings' nudges or quiet rules, then a redraw.
    void EditNudges(const std::function<void(std::vector<Core::Nudge>&)>& edit);
    void EditQuiet(const std::function<void(std::vector<Core::QuietRule>&)>& edit);

private:
    void Nudges(Platform::Object* column, const std::vector<Core::Nudge>& nudges);
    void Quiet(Platform::Object* column, const std::vector<Core::QuietRule>& rules);
    void Daily(Platform::Object* column);
    void Alarms(Platform::Object* column);
    void Plan(Platform::Object* column);
};

}  // namespace Tavrel::UI
