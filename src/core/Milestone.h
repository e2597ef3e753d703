#pragma once

#include <string_view>

#include "core/MapView.h"

namespace Tavrel::Core {

// One element of a goal's "milestones" list.
class Milestone : public MapView {
public:
    using MapView::MapView;

    TAVREL_FIELD(Id, TextField{"id"})
    TAVREL_FIELD(Title, TextField{"title"})
    TAVREL_FIELD(Done, BoolField{"done"})
    TAVREL_FIELD(DoneAt, LongField{"doneAt"})  // Unix ms when ticked, 0 when not done

    // {"id", "title", "done": false} in this order, with a new id; "doneAt" comes with the tick.
    static Milestone Create(std::string_view title);
};

}  // namespace Tavrel::Core
