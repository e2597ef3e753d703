#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// Where coins are spent and chests collected: the balance, the unopened chests, the reward shop,
// the redemptions and the badge collection. Every number comes from the rules and every change
// goes through the engine, so the screen is rebuilt from the records after each one.
class RewardsScreen : public View {
public:
    void Build(Platform::Object* body) override;

    // The sheet of one day's chest: the first tap on the chest opens it, the second closes the sheet.
    static void OpenChest(std::int32_t day);
};

}  // namespace Tavrel::UI
