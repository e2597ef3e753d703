#pragma once

#include "core/GoalV.h"
#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Every goal as a card: how far it is, whether it keeps the pace its deadline asks for, what it
// needs per day; milestones are ticked and goals finished from here. All numbers come from
// Goals::Compute and every change goes through the engine, so the screen holds nothing itself.
class GoalsScreen : public View {
public:
    void Build(Platform::Object* body) override;

    static void GoalCard(Platform::Object* parent, const Core::GoalV& g);
};

}  // namespace Tavrel::UI
