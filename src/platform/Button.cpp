#include "platform/Button.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Object.h"

namespace Tavrel::Platform {

void Button::Invoke() {
    // A listener may replace the listeners (or destroy the button): run over a copy.
    auto list = listeners_;
    for (auto& l : list) {
        try {
            if (l) l();
        } catch (const std::exception& e) {
            Log::Exception("click on " + Owner().Name(), e);
        }
    }
}

void Button::OnPointerClick(PointerEvent&) {
    if (Interactable) Invoke();
}

}  // namespace Tavrel::Platform
