#include "ui/MiniBubble.h"

namespace Tavrel::UI {

void MiniBubble::Show(const Core::Line&, std::string_view, double) {}
void MiniBubble::Dismiss() {}
void MiniBubble::OnDestroy() {}

}  // namespace Tavrel::UI
