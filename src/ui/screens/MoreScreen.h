#pragma once

#include <optional>
#include <string>

#include "ui/View.h"

namespace Tavrel::UI {

// The root of the "more" tab: the profile and leaderboard, the tools, and the account, settings
// and About rows. It is redrawn on every change, so the chest count, the username and the account
// line follow the data.
class MoreScreen : public View {
public:
    bool IsTabRoot() const override { return true; }
    void Build(Platform::Object* body) override;

    // The rewards row's subtitle: how many days hold an unopened chest; none without one.
    static std::optional<std::string> ChestHint();
};

}  // namespace Tavrel::UI
