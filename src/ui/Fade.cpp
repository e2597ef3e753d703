#include "ui/Fade.h"

namespace Tavrel::UI {

float Fade::AlphaAt(float, float) { return 1; }
void Fade::Awake() {}
void Fade::Update() {}

}  // namespace Tavrel::UI
