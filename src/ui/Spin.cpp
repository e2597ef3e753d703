/*
 * Scales the turn by frame time, so speed doesn't depend on frame rate.
 */
#include "ui/Spin.h"

#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::UI {

void Spin::Update() { Owner().Rt().Rotation += Speed * Scene().Time().Delta(); }

}  // namespace Tavrel::UI
