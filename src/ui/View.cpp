#include "ui/View.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Tavrel::UI {

std::string View::Name() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : raw;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Platform::HorizontalLayout* View::Header(Platform::Object*, std::string_view, bool) { return nullptr; }
Platform::VerticalLayout* View::Body(Platform::Object*, bool, float) { return nullptr; }
void View::Redraw() {}

}  // namespace Tavrel::UI
