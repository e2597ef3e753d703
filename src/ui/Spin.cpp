#include "ui/Spin.h"

namespace Tavrel::UI {

void Spin::Update() {}

}  // namespace Tavrel::UI
