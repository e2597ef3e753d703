/*
 * Draws a frame by sorting the live canvases of active roots and walking each one's tree depth
 * first. Walk passes the map to device pixels, the parent's rectangle, the fade and the clip down
 * by argument, so a change made by one element reaches its subtree and not its siblings. The
 * painter's clips and masks form a stack, which Walk must leave as it found it.
 */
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
#include "platform/ShapeMask.h"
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
    // The sort is stable, so canvases with equal SortOrder keep the order of their roots.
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
    // ActiveSelf is enough here: Draw has checked the roots, and a child is reached only through
    // an active parent.
    if (!o.ActiveSelf()) return;
    const RectTransform& rt = o.Rt();
    Rect local = rt.Local(parentRect.Size());
    // A root takes the canvas's device map in place of one from its own anchors.
    Affine xf = o.Parent() ? parentXf * rt.ToParent(parentRect) : parentXf;
    bool masked = false;
    const ShapeMask* shape = nullptr;
    Rect inner = clip;
    if (o.Kinds() & (Object::FadeKind | Object::MaskKind))
        for (auto& c : o.Components()) {
            if (!c->Live()) continue;
            if (c->Kinds() & Object::FadeKind) {
                // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. The cast relies on
                // Object::Add setting FadeKind only for types derived from FadeGroup.
                alpha *= static_cast<FadeGroup*>(c.get())->Alpha;
            } else if (!masked && (c->Kinds() & Object::MaskKind)) {
                masked = true;
                inner = clip.Intersect(xf.Bounds(local));
                shape = dynamic_cast<const ShapeMask*>(c.get());
            }
        }
    // Nothing under a transparent group or an empty clip can show.
    if (alpha <= 0 || inner.Empty()) return;
    // Pushed only after the early return, so each PushClip meets its PopClip at the end.
    if (masked) painter_.PushClip(inner);
    bool graphic = o.Kinds() & Object::GraphicKind;
    auto drawGraphics = [&](bool asShape) {
        for (auto& c : o.Components()) {
            if (!c->Live()) continue;
            if (Graphic* g = c->AsGraphic()) {
                DrawContext ctx{painter_, xf, local, alpha, ppu};
                ctx.Shape = asShape;
                g->Draw(ctx);
                drawn_ += !asShape;
            }
        }
    };
    // Being outside the clip skips only this element's own graphics. Children may reach beyond its
    // rectangle, so they are still walked.
    if (graphic && (!shape || shape->ShowGraphic) && xf.Bounds(local).Overlaps(inner)) drawGraphics(false);
    // A shape mask without a graphic of its own clips to its rectangle alone.
    bool shaped = shape && graphic && o.ChildCount() > 0;
    if (shaped) painter_.PushMask();
    for (int i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), xf, local, alpha, inner, ppu);
    if (shaped) {
        // The children are held back by now. The graphics are drawn a second time as the shape,
        // and drawn_ does not count that pass.
        painter_.MaskShape();
        drawGraphics(true);
        painter_.PopMask();
    }
    if (masked) painter_.PopClip();
}

}  // namespace Tavrel::Platform
