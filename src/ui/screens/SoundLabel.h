#pragma once

#include <string>
#include <string_view>

namespace Tavrel::UI {

// The display text of a stored reminder or alarm sound.
class SoundLabel {
public:
    // Empty: the app's default sound; a "content://" address: a sound picked from the phone.
    static std::string Of(std::string_view sound);
};

}  // namespace Tavrel::UI
