#pragma once

#include <functional>
#include <string_view>

#include "platform/Object.h"

namespace Tavrel::UI {

// The card of what the phone must allow for reminders and alarms to arrive on time. It asks the
// plugin afresh each time it is drawn, so it always shows the state of that moment.
class Permissions {
public:
    // Stops asking at the first permission that is missing.
    static bool AllGood();
    // Draws nothing when everything is allowed, unless asked to always draw.
    static void Card(Platform::Object* parent, bool always);
    static void Row(Platform::Object* parent, std::string_view title, bool ok, std::function<void()> fix);
};

}  // namespace Tavrel::UI
