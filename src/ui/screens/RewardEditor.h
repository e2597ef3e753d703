#pragma once

#include <optional>

#include "core/Doc.h"
#include "core/RewardV.h"
#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Makes or changes a shop reward on a private copy of its record, stored only by Save.
class RewardEditor : public View {
public:
    static constexpr int MinCost = 10;
    static constexpr int MaxCost = 100000;
    static constexpr int CostStep = 10;

    // None: a new repeatable reward of 200 coins.
    explicit RewardEditor(std::optional<Core::RewardV> existing);

    bool RedrawOnChange() const override { return false; }
    void Build(Platform::Object* body) override;
    void Save();

    // The working copy, for tests.
    const Core::RewardV& Draft() const { return r_; }

private:
    bool isNew_;
    Core::DocPtr draft_;
    Core::RewardV r_;
};

}  // namespace Tavrel::UI
