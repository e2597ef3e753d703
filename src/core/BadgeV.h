#pragma once

#include "core/RecordView.h"

namespace Tavrel::Core {

// A badge earned, once per code (kind "badge", id "g_" + code).
class BadgeV : public RecordView {
public:
    using RecordView::RecordView;

    TAVREL_FIELD(Code, TextField{"code"})
    TAVREL_FIELD(At, LongField{"at"})
    TAVREL_FIELD(DayKey, TextField{"day"})
};

}  // namespace Tavrel::Core
