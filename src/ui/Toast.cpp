#include "ui/Toast.h"

namespace Tavrel::UI {

void Toast::Show(std::string_view, std::string_view, OptColor) {}

}  // namespace Tavrel::UI
