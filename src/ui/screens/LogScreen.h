#pragma once

#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::UI {

// The newest activity-log entries, rebuilt from the store on every redraw.
class LogScreen : public View {
public:
    void Build(Platform::Object* body) override;

    static std::string IconFor(std::string_view type);
    static Platform::Color ColorFor(std::string_view type);
};

}  // namespace Tavrel::UI
