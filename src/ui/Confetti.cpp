#include "ui/Confetti.h"

namespace Tavrel::UI {

Confetti* Confetti::Burst(int) { return nullptr; }
void Confetti::Update() {}

}  // namespace Tavrel::UI
