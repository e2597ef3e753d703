/*
 * Gives typed access to a reward's values in its document's map; cost defaults to 100 with a lower
 * bound of 1, while a purchase keeps its own cost in RedeemV.
 */
#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// A reward bought with coins (kind "reward").
class RewardV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(Title, TextField{"title"})
    TAVREL_FIELD(Cost, IntField{"cost", 100, 1})
    TAVREL_FIELD(Icon, TextField{"icon", "gift"})
    TAVREL_FIELD(Note, TextField{"note"})
    TAVREL_FIELD(Repeatable, BoolField{"repeatable", true})
    TAVREL_FIELD(Archived, BoolField{"archived"})
};

}  // namespace Tavrel::Core
