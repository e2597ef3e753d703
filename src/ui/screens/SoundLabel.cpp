#include "ui/screens/SoundLabel.h"

#include "loc/Loc.h"

namespace Tavrel::UI {

using Core::Loc;

std::string SoundLabel::Of(std::string_view sound) {
    if (sound.empty()) return Loc::T("rem.defaultSound");
    if (sound.starts_with("content://")) {
        // The picker's button text ends in an ellipsis that a chosen sound should not carry.
        std::string text = Loc::T("sound.pick");
        constexpr std::string_view Ellipsis = "\u2026";
        while (text.ends_with(Ellipsis)) text.resize(text.size() - Ellipsis.size());
        return text;
    }
    return Loc::T("sound." + std::string(sound));
}

}  // namespace Tavrel::UI
