#include "ui/FloatUp.h"

namespace Tavrel::UI {

FloatUp::Pose FloatUp::At(float) { return {0, 1, 1}; }
void FloatUp::Awake() {}
void FloatUp::Update() {}
void FloatUp::Apply() {}

}  // namespace Tavrel::UI
