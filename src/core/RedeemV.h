#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// One purchase of a reward (kind "redeem").
class RedeemV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(RewardId, TextField{"rewardId"})
    TAVREL_FIELD(Title, TextField{"title"})  // the reward's title at the time
    TAVREL_FIELD(Cost, IntField{"cost", 0, 0})
    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(DayKey, TextField{"day"})
};

}  // namespace Tavrel::Core
