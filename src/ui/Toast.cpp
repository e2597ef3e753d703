/*
 * Lifts the toasts already on the shell's effects layer, then builds a new pill there from an icon
 * and a label. The pill fits itself to that content, and a Fade component receives its lifetime.
 */
#include "ui/Toast.h"

#include <algorithm>
#include <string>

#include "platform/SizeFitter.h"
#include "ui/Fade.h"
#include "ui/Group.h"
#include "ui/Shell.h"
#include "ui/Theme.h"

namespace Tavrel::UI {

using namespace Platform;

void Toast::Show(std::string_view text, std::string_view icon, OptColor color) {
    Shell* shell = Shell::I;
    if (!shell || !shell->FxLayer || text.empty()) return;
    Object* fx = shell->FxLayer;
    // A new toast pushes the older ones up.
    for (int i = 0; i < fx->ChildCount(); ++i)
        if (Object* older = fx->Child(i); older->Name() == "Toast") older->Rt().Position.Y += Step;

    // Created after the loop, because the new pill carries the same name and would otherwise be
    // lifted as well.
    Image* pill = UIX::Rounded(fx, Theme::Dark ? Theme::Card : Theme::Ink, 22, "Toast");
    Object* o = &pill->Owner();
    RectTransform& rt = o->Rt();
    // Anchor and pivot both sit at the bottom centre, so a wrapped text makes the pill grow
    // upwards.
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.Pivot = {0.5f, 0};
    rt.Position = {0, Bottom};
    Group<HorizontalLayout>(o, Padding{16, 18, 10, 11}, 8, Align::MiddleCenter, false, UIX::Rtl());
    auto* fit = o->Add<SizeFitter>();
    fit->Horizontal = fit->Vertical = SizeFitter::Fit::Preferred;

    UIX::Icon(o, icon, 18, color.value_or(Theme::Gold));
    Label* label = UIX::Label(o, text, 14.5f, Theme::Dark ? Theme::Ink : Theme::Bg, true, std::nullopt, true);
    // As wide as the text on one line, wrapping only past 320.
    float oneLine = label->GetPreferredValues(text, 0).X;
    UIX::Size(&label->Owner(), std::min(oneLine + 4, 320.0f));
    o->Add<Fade>()->Life = Life;
}

}  // namespace Tavrel::UI
