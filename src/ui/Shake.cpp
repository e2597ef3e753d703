#include "ui/Shake.h"

namespace Tavrel::UI {

float Shake::AngleAt(float) { return 0; }
void Shake::Update() {}
void Shake::OnDestroy() {}

}  // namespace Tavrel::UI
