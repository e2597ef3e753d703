/*
 * Resolves the sizes an element asks for and drives layout over an object tree. Calc climbs from
 * children to parents so that a source can total sizes already worked out below it; Set descends
 * so that a child's rectangle is placed before the child places its own children. Rebuild finishes
 * one axis before the next, and Canvases starts it at the scene's active roots.
 */
#include "platform/Layout.h"

#include <algorithm>
#include <climits>

#include "platform/Canvas.h"
#include "platform/LayoutController.h"
#include "platform/LayoutSource.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {

namespace {
using Getter = float (LayoutSource::*)(int) const;

// Priority decides before size does: a preferred width of 80 at priority 1 beats 200 at priority
// 0. At equal priority the larger value wins, and with no value at all the result is 0.
float Property(const Object& o, int axis, Getter get) {
    if (!(o.Kinds() & Object::LayoutSourceKind)) return 0;
    float value = 0;
    int best = INT_MIN;
    for (auto& c : o.Components()) {
        if (!c->Live()) continue;
        const LayoutSource* s = c->AsLayoutSource();
        if (!s) continue;
        int p = s->LayoutPriority();
        if (p < best) continue;
        float v = (s->*get)(axis);
        // Skipped before best is raised, or a -1 at priority 1 would hide a usable 200 at priority
        // 0.
        if (v < 0) continue;
        if (p > best) {
            value = v;
            best = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float Layout::Min(const Object& o, int axis) { return Property(o, axis, &LayoutSource::MinSize); }

// A minimum of 50 lifts a preferred size of 30 to 50.
float Layout::Preferred(const Object& o, int axis) {
    return std::max(Min(o, axis), Property(o, axis, &LayoutSource::PreferredSize));
}

float Layout::Flexible(const Object& o, int axis) { return Property(o, axis, &LayoutSource::FlexibleSize); }

void Layout::Calc(Object& o, int axis) {
    if (!o.ActiveInHierarchy()) return;
    for (int i = 0; i < o.ChildCount(); ++i) Calc(*o.Child(i), axis);
    if (!(o.Kinds() & Object::LayoutSourceKind)) return;
    for (auto& c : o.Components())
        if (c->Live())
            if (LayoutSource* s = c->AsLayoutSource()) s->CalcLayout(axis);
}

void Layout::Set(Object& o, int axis) {
    if (!o.ActiveInHierarchy()) return;
    if (o.Kinds() & Object::LayoutControllerKind) {
        // Self controllers settle this object's own rectangle before a group divides it among the
        // children.
        for (int self = 1; self >= 0; --self)
            for (auto& c : o.Components())
                if (c->Live())
                    if (LayoutController* s = c->AsLayoutController(); s && s->SelfController() == bool(self))
                        s->SetLayout(axis);
    }
    for (int i = 0; i < o.ChildCount(); ++i) Set(*o.Child(i), axis);
}

void Layout::Rebuild(Object& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Calc(root, axis);
        Set(root, axis);
    }
}

void Layout::Canvases(Scene& scene) {
    for (int i = 0; i < scene.RootCount(); ++i) {
        Object* r = scene.Root(i);
        if (!r->ActiveInHierarchy()) continue;
        if (Canvas* c = r->Get<Canvas>(); c && c->Live()) {
            c->Apply();
            Rebuild(*r);
        }
    }
}

}  // namespace Tavrel::Platform
