#pragma once

#include "platform/RectMask.h"

namespace Tavrel::Platform {

// Clips the element's subtree to the shape of the element's own graphic: children show through
// the graphic's alpha as drawn untinted (its colour and fades play no part), so a round sprite
// makes a round window with smooth edges. Touches are clipped to the rectangle, as RectMask does. The
// graphic itself is drawn too unless ShowGraphic is off; without a graphic this is a RectMask.
class ShapeMask : public RectMask {
public:
    bool ShowGraphic = true;
};

}  // namespace Tavrel::Platform
