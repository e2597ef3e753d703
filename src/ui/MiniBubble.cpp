/*
 * Builds a panel with a face and a line of text on the shell's effects layer, and removes it when
 * its time is up, when it is tapped or when another is shown. Show dismisses the old bubble before
 * it builds the new one and records it in a static handle, which Dismiss and OnDestroy clear.
 * Update compares the scene clock with the end time that Show stored.
 */
#include "ui/MiniBubble.h"

#include "platform/Align.h"
#include "platform/FadeGroup.h"
#include "platform/LinearLayout.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Fade.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

void MiniBubble::Show(const Core::Line& line, std::string_view words, double seconds) {
    Dismiss();
    Platform::Object* layer = Shell::I ? Shell::I->FxLayer : nullptr;
    if (!layer) return;
    Platform::Image* panel = UIX::Rounded(layer, Theme::Card, 22, "MiniBubble");
    Platform::Object* o = &panel->Owner();
    UIX::Shadow(o, 10, 4);
    auto& rt = o->Rt();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.Pivot = {0.5f, 1};
    // Both anchors lie on the top edge, so the panel spans from 14 to 120 below it, 106 high, and
    // stays 12 in from either side.
    rt.SetOffsetMin({12, -120});
    rt.SetOffsetMax({-12, -14});

    auto* row = o->Add<Platform::HorizontalLayout>();
    row->Padding = {10, 14, 8, 8};
    row->Spacing = 10;
    row->ControlWidth = true;
    row->ControlHeight = true;
    row->ExpandWidth = false;
    row->ExpandHeight = false;
    row->ChildAlignment = Platform::Align::MiddleCenter;
    row->Reverse = UIX::Rtl();
    Platform::Image* face =
        UIX::Img(o, Art::Char(Companion::Frame(line.Pose, line.Face)), Platform::Color::White(), "Face");
    face->PreserveAspect = true;
    UIX::Fixed(&face->Owner(), 66, 96);
    Platform::Label* text = UIX::FlexLabel(o, words, 14.5f, Theme::Ink);
    text->AutoSize = true;
    text->FontSizeMin = 11;
    text->FontSizeMax = 15;

    auto* bubble = o->Add<MiniBubble>();
    bubble->until_ = o->Scene().Time().Now() + seconds;
    current_ = Component::Ref(bubble);
    o->Add<Fade>()->Life = static_cast<float>(seconds);
    // The fade must not stop the tap that dismisses the bubble early.
    if (auto* group = o->Get<Platform::FadeGroup>()) group->BlocksTouches = true;
    UIX::Tap(o, [] { Dismiss(); }, false, false);
}

void MiniBubble::Dismiss() {
    if (MiniBubble* b = current_.Get()) b->Owner().Destroy();
    // Cleared here and not left to OnDestroy, so Current() is null as soon as this returns.
    current_ = {};
}

void MiniBubble::Update() {
    // Gone at the end of its life even where no fade was put on it.
    if (Scene().Time().Now() >= until_) Owner().Destroy();
}

void MiniBubble::OnDestroy() {
    // An old bubble may be destroyed after current_ already names its successor, so the handle is
    // cleared only if it names this bubble or nothing alive.
    if (current_.Get() == this || !current_.Alive()) current_ = {};
}

}  // namespace Tavrel::UI
