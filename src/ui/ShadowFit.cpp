#include "ui/ShadowFit.h"

#include "platform/Canvas.h"
#include "platform/FadeGroup.h"
#include "platform/Image.h"
#include "platform/Space.h"

namespace Tavrel::UI {

using namespace Platform;

void ShadowFit::SetLayout(int axis) {
    Object* panel = Panel.Get();
    if (!panel) return;
    const RectTransform& p = panel->Rt();
    RectTransform& rt = Owner().Rt();
    Vec2 lo = p.OffsetMin(), hi = p.OffsetMax();
    Vec2 grow{Spread, Spread + Drop}, shrink{Spread, Spread - Drop};
    // Written only when they change: most frames the panel has not moved.
    if (rt.AnchorMin[axis] != p.AnchorMin[axis]) rt.AnchorMin[axis] = p.AnchorMin[axis];
    if (rt.AnchorMax[axis] != p.AnchorMax[axis]) rt.AnchorMax[axis] = p.AnchorMax[axis];
    if (rt.Pivot[axis] != p.Pivot[axis]) rt.Pivot[axis] = p.Pivot[axis];
    Vec2 min = rt.OffsetMin(), max = rt.OffsetMax();
    if (min[axis] != lo[axis] - grow[axis]) {
        min[axis] = lo[axis] - grow[axis];
        rt.SetOffsetMin(min);
    }
    if (max[axis] != hi[axis] + shrink[axis]) {
        max[axis] = hi[axis] + shrink[axis];
        rt.SetOffsetMax(max);
    }
}

void ShadowFit::LateUpdate() {
    Object* panel = Panel.Get();
    if (!panel) {
        Owner().Destroy();
        return;
    }
    auto* img = Owner().Get<Image>();
    if (img) img->SetEnabled(panel->ActiveInHierarchy());
    if (Owner().Rt().Scale != panel->Rt().Scale) Owner().Rt().Scale = panel->Rt().Scale;
    SetLayout(0);
    SetLayout(1);
    if (img) Cover(*img, *panel);
}

// The panel, drawn right after the shadow on the shadow's rectangle less the spread and the
// drop, hides the shadow wherever its face is opaque: between its corners across and down. That
// holds only while the two keep that relation up to drawing: neither scaled nor turned, no fade
// of the panel's own, and nothing of the panel's own resizing it after the shadow is fitted.
void ShadowFit::Cover(Image& img, Object& panel) const {
    img.Hidden.clear();
    const RectTransform& p = panel.Rt();
    if (p.Scale != Vec2{1, 1} || p.Rotation != 0 || Owner().Rt().Rotation != 0 || panel.Get<FadeGroup>()) return;
    for (auto& c : panel.Components())
        if (c->AsLayoutController() && c->AsLayoutController()->SelfController()) return;
    auto* face = panel.Get<Image>();
    Canvas* canvas = Space::CanvasOf(panel);
    if (!face || !canvas) return;
    auto corners = face->OpaqueBetweenCorners(canvas->ReferencePixelsPerUnit);
    if (!corners) return;
    float l = Spread, b = Spread + Drop, r = Spread, t = Spread - Drop;
    img.Hidden.push_back({l + corners->Left, b, r + corners->Right, t});
    img.Hidden.push_back({l, b + corners->Bottom, r, t + corners->Top});
}

}  // namespace Tavrel::UI
