#pragma once

#include "ui/View.h"

namespace Tavrel::UI {

// The account: whether the app is signed in to the service, whether everything has been sent,
// and the one next step that fits the account state. The card is drawn by a static builder so
// that the wizard's last step shows it too, in a short form.
class AccountScreen : public View {
public:
    void Build(Platform::Object* body) override;
    // The account card under c; the short form leaves out the web account and sign-out buttons
    // of an approved account.
    static void Build(Platform::Object* c, bool full);
};

}  // namespace Tavrel::UI
