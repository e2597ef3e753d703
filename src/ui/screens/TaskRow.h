#pragma once

#include <cstdint>

#include "core/TaskV.h"
#include "platform/Object.h"

namespace Tavrel::UI {

// One task in its state on one day: the tick, the title with its meta line, the camera and the
// flame. The tick runs TaskActions::Primary, the camera TaskActions::DoneWithPhoto and the rest
// of the row TaskActions::Open. The row lives until its screen is redrawn.
class TaskRow {
public:
    static Platform::Object* Build(Platform::Object* parent, const Core::TaskV& task, std::int32_t day);
};

}  // namespace Tavrel::UI
