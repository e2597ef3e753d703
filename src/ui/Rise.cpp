#include "ui/Rise.h"

namespace Tavrel::UI {

void Rise::Awake() {}
void Rise::Update() {}

}  // namespace Tavrel::UI
