#include "ui/ShadowFit.h"

#include "platform/Image.h"

namespace Tavrel::UI {

using namespace Platform;

void ShadowFit::SetLayout(int axis) {
    Object* panel = Panel.Get();
    if (!panel) return;
    const RectTransform& p = panel->Rt();
    RectTransform& rt = Owner().Rt();
    Vec2 lo = p.OffsetMin(), hi = p.OffsetMax();
    Vec2 grow{Spread, Spread + Drop}, shrink{Spread, Spread - Drop};
    rt.AnchorMin[axis] = p.AnchorMin[axis];
    rt.AnchorMax[axis] = p.AnchorMax[axis];
    rt.Pivot[axis] = p.Pivot[axis];
    Vec2 min = rt.OffsetMin(), max = rt.OffsetMax();
    min[axis] = lo[axis] - grow[axis];
    max[axis] = hi[axis] + shrink[axis];
    rt.SetOffsetMin(min);
    rt.SetOffsetMax(max);
}

void ShadowFit::LateUpdate() {
    Object* panel = Panel.Get();
    if (!panel) {
        Owner().Destroy();
        return;
    }
    if (auto* img = Owner().Get<Image>()) img->SetEnabled(panel->ActiveInHierarchy());
    Owner().Rt().Scale = panel->Rt().Scale;
    SetLayout(0);
    SetLayout(1);
}

}  // namespace Tavrel::UI
