/*
 * Draws a card with the caller's text and icon above a sign-in button that pushes the account
 * screen. The shell is looked up at the tap, not when drawing, and without one the tap does
 * nothing.
 */
#include "ui/screens/SignInCard.h"

#include <memory>

#include "loc/Loc.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/AccountScreen.h"

namespace Tavrel::UI {

void SignInCard::Draw(Platform::Object* column, std::string_view text, std::string_view icon) {
    Platform::Object* card = &UIX::Card(column, 18, 10, Theme::Card, true)->Owner();
    card->SetName("SignIn");
    UIX::Empty(card, text, icon);
    UIX::Button(
        card, Core::Loc::T("acc.signIn"),
        [] {
            if (Shell* shell = Shell::I) shell->Push(std::make_unique<AccountScreen>(), true);
        },
        BtnStyle::Primary, "log-in", 46, 16);
}

}  // namespace Tavrel::UI
