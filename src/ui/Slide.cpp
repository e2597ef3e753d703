#include "ui/Slide.h"

namespace Tavrel::UI {

Slide* Slide::In(Platform::Object*, int) { return nullptr; }
void Slide::Update() {}

}  // namespace Tavrel::UI
