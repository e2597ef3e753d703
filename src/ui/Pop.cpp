#include "ui/Pop.h"

namespace Tavrel::UI {

float Pop::ScaleAt(float) { return 1; }
void Pop::Awake() {}
void Pop::Update() {}

}  // namespace Tavrel::UI
