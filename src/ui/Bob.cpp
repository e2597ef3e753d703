#include "ui/Bob.h"

namespace Tavrel::UI {

void Bob::Awake() {}
void Bob::Update() {}

}  // namespace Tavrel::UI
