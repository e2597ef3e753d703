#pragma once

#include <string_view>

#include "platform/Object.h"

namespace Tavrel::UI {

// What a screen that lives on the service shows an account that is not approved: why to sign
// in, and the button that opens the account screen.
class SignInCard {
public:
    static void Draw(Platform::Object* column, std::string_view text, std::string_view icon);
};

}  // namespace Tavrel::UI
