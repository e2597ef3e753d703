#include "platform/Renderer.h"

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/FadeGroup.h"
#include "platform/Frame.h"
#include "platform/Graphic.h"
#include "platform/Object.h"
#include "platform/Painter.h"
#include "platform/RectMask.h"
#include "platform/Scene.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

void Renderer::Draw(Scene& scene, Frame& target, Color clear) {
    drawn_ = 0;
    painter_.Begin(target, clear);
    std::vector<Canvas*> canvases;
    for (int i = 0; i < scene.RootCount(); ++i) {
        Object* r = scene.Root(i);
        if (!r->ActiveInHierarchy()) continue;
        if (Canvas* c = r->Get<Canvas>(); c && c->Live()) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->SortOrder < b->SortOrder; });
    Rect screen{0, 0, float(target.Width()), float(target.Height())};
    for (Canvas* c : canvases) {
        Object& root = c->Owner();
        // The root's own parent space is empty; its rectangle comes from its size alone.
        Walk(root, c->ToDevice(), Rect{}, 1, screen, c->ReferencePixelsPerUnit);
    }
    painter_.End();
}

void Renderer::Walk(Object& o, const Affine& parentXf, const Rect& parentRect, float alpha, const Rect& clip, float ppu) {
    if (!o.ActiveSelf()) return;
    const RectTransform& rt = o.Rt();
    Rect local = rt.Local(parentRect.Size());
    Affine xf = o.Parent() ? parentXf * rt.ToParent(parentRect) : parentXf;
    bool masked = false;
    float radius = 0;
    Rect inner = clip;
    if (o.Kinds() & (Object::FadeKind | Object::MaskKind))
        for (auto& c : o.Components()) {
            if (!c->Live()) continue;
            if (c->Kinds() & Object::FadeKind) {
                alpha *= static_cast<FadeGroup*>(c.get())->Alpha;
            } else if (!masked && (c->Kinds() & Object::MaskKind)) {
                masked = true;
                inner = clip.Intersect(xf.Bounds(local));
                radius = static_cast<RectMask*>(c.get())->Radius;
            }
        }
    // Nothing under a transparent group or an empty clip can show.
    if (alpha <= 0 || inner.Empty()) return;
    if (masked && radius > 0) {
        // The corners belong to the element's own box, not to what the outer clip leaves of it.
        Rect own = xf.Bounds(local);
        painter_.PushClip(own, local.W > 0 ? radius * own.W / local.W : 0);
    } else if (masked) {
        painter_.PushClip(inner);
    }
    if (o.Kinds() & Object::GraphicKind) {
        Rect bounds = xf.Bounds(local);
        if (bounds.Overlaps(inner))
            for (auto& c : o.Components()) {
                if (!c->Live()) continue;
                if (Graphic* g = c->AsGraphic()) {
                    g->Draw({painter_, xf, local, alpha, ppu});
                    ++drawn_;
                }
            }
    }
    for (int i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), xf, local, alpha, inner, ppu);
    if (masked) painter_.PopClip();
}

}  // namespace Tavrel::Platform
