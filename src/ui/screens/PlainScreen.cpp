/*
 * Puts one localised title in both the header and the body, so the screen needs no other data.
 */
#include "ui/screens/PlainScreen.h"

#include "loc/Loc.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

std::string PlainScreen::Title() const { return Core::Loc::T(key_); }

void PlainScreen::Build(Platform::Object* body) {
    Header(body, Title(), back_);
    auto* column = Body(body);
    UIX::Empty(&column->Owner(), Title());
}

}  // namespace Tavrel::UI
