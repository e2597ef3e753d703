/*
 * Hit-tests input against the scene and delivers pointer events to the nearest ancestor that
 * handles them. A press picks its press, click and drag targets once and keeps them as handles
 * until the finger lifts or a drag takes over, so a target destroyed meanwhile is skipped. Moves
 * and releases work from those targets, while hovering is worked out afresh from the element now
 * under the finger. The last position is updated after a move is sent, because Send measures the
 * delta from it.
 */
#include "platform/EventSystem.h"

#include <algorithm>
#include <exception>

#include "platform/Canvas.h"
#include "platform/FadeGroup.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/PointerHandler.h"
#include "platform/Raycaster.h"
#include "platform/RectMask.h"
#include "platform/Scene.h"
#include "platform/Space.h"

namespace Tavrel::Platform {

// An event's handlers run before the next event is hit-tested, so a later one sees the scene as
// they left it.
void EventSystem::Process() {
    for (const Input::Event& e : scene_.Input().Events()) {
        switch (e.What) {
            case Input::Action::Down: PointerDown(e.At); break;
            case Input::Action::Move: PointerMove(e.At); break;
            case Input::Action::Up: PointerUp(e.At); break;
            case Input::Action::Wheel: Wheel(e.At, e.Wheel); break;
        }
    }
}

// Walks the subtree in drawing order and lets each later match overwrite hit, so the last drawn
// target wins. The clip and touchable flag are passed by value: they narrow for descendants and
// leave siblings alone.
bool EventSystem::HitIn(Object& o, const Affine& parentXf, const Rect& parentRect, Vec2 p, Rect clip,
                        bool touchable, Object*& hit) const {
    if (!o.ActiveSelf()) return false;
    const RectTransform& rt = o.Rt();
    Rect local = rt.Local(parentRect.Size());
    Affine xf = o.Parent() ? parentXf * rt.ToParent(parentRect) : parentXf;
    bool graphic = false;
    if (o.Kinds() & (Object::FadeKind | Object::MaskKind | Object::GraphicKind))
        for (auto& c : o.Components()) {
            if (!c->Live()) continue;
            if (c->Kinds() & Object::FadeKind) {
                // Once off, touches stay off further down; a nested group cannot turn them back
                // on.
                if (!static_cast<FadeGroup*>(c.get())->BlocksTouches) touchable = false;
            } else if (c->Kinds() & Object::MaskKind) {
                clip = clip.Intersect(xf.Bounds(local));
            } else if (Graphic* g = c->AsGraphic(); g && g->RaycastTarget) {
                graphic = true;
            }
        }
    // Only the clip prunes the subtree. A point outside the element's own rect still goes on to
    // its children, which may stick out of it.
    if (!clip.Contains(p) || clip.Empty()) return false;
    Affine inv;
    if (touchable && graphic && xf.Invert(inv) && local.Contains(inv.Apply(p))) hit = &o;
    for (int i = 0; i < o.ChildCount(); ++i) HitIn(*o.Child(i), xf, local, p, clip, touchable, hit);
    return hit != nullptr;
}

Object* EventSystem::HitAt(Vec2 device) const {
    std::vector<Canvas*> canvases;
    for (int i = 0; i < scene_.RootCount(); ++i) {
        Object* r = scene_.Root(i);
        if (!r->ActiveInHierarchy()) continue;
        Canvas* c = r->Get<Canvas>();
        Raycaster* rc = r->Get<Raycaster>();
        if (c && c->Live() && rc && rc->Live()) canvases.push_back(c);
    }
    // Canvases with equal SortOrder keep their root order, so the earlier root is tested first.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->SortOrder > b->SortOrder; });
    for (Canvas* c : canvases) {
        Vec2 p = c->FromDevice(device);
        Vec2 size = c->Size();
        // Canvas space has its origin in the middle: a 400 by 800 canvas spans -200 to 200 and
        // -400 to 400.
        Rect all{-size.X / 2, -size.Y / 2, size.X, size.Y};
        Object* hit = nullptr;
        if (HitIn(c->Owner(), Affine{}, Rect{}, p, all, true, hit)) return hit;
    }
    return nullptr;
}

// Lets a button answer for a label inside it. When kind combines several bits, a handler of any
// one of them is enough.
Object* EventSystem::Nearest(Object* from, unsigned kind) {
    for (Object* o = from; o; o = o->Parent()) {
        if (!(o->Kinds() & Object::PointerKind)) continue;
        for (auto& c : o->Components())
            if (c->Live())
                if (PointerHandler* h = c->AsPointerHandler(); h && (h->PointerKinds() & kind)) return o;
    }
    return nullptr;
}

PointerEvent EventSystem::Event(Vec2 at, Object* hit) const {
    PointerEvent e;
    e.Device = at;
    e.Hit = hit;
    e.Dragging = dragging_;
    return e;
}

// Takes exactly one kind, as the switch matches single values. The event is a copy, so its
// positions can be converted for the target's own canvas; without a canvas they keep their
// defaults.
void EventSystem::Send(Object* target, unsigned kind, PointerEvent e) {
    if (!target || target->Destroyed()) return;
    if (Canvas* c = Space::CanvasOf(*target)) {
        e.Position = c->FromDevice(e.Device);
        e.Press = c->FromDevice(pressAt_);
        e.Delta = e.Position - c->FromDevice(lastAt_);
    }
    // Handlers may add or destroy components: walk by handle.
    std::vector<Handle<Component>> list;
    for (auto& c : target->Components()) list.push_back(Component::Ref(c.get()));
    for (auto& h : list) {
        Component* c = h.Get();
        // An earlier handler in this same loop may have destroyed or disabled this one.
        if (!c || !c->Live()) continue;
        PointerHandler* p = c->AsPointerHandler();
        if (!p || !(p->PointerKinds() & kind)) continue;
        try {
            switch (kind) {
                case PointerHandler::Down: p->OnPointerDown(e); break;
                case PointerHandler::Up: p->OnPointerUp(e); break;
                case PointerHandler::Enter: p->OnPointerEnter(e); break;
                case PointerHandler::Exit: p->OnPointerExit(e); break;
                case PointerHandler::Click: p->OnPointerClick(e); break;
                case PointerHandler::PotentialDrag: p->OnPotentialDrag(e); break;
                case PointerHandler::BeginDrag: p->OnBeginDrag(e); break;
                case PointerHandler::Drag: p->OnDrag(e); break;
                case PointerHandler::EndDrag: p->OnEndDrag(e); break;
                case PointerHandler::Scroll: p->OnScroll(e); break;
            }
        } catch (const std::exception& ex) {
            // A handler's exception stops here, so the remaining handlers still get the event.
            Log::Exception(target->Name(), ex);
        }
    }
}

// Compares the old and new ancestor chains. Moving between two buttons in one panel sends an exit
// to the first and an enter to the second, and nothing to the panel, which is in both.
void EventSystem::Hover(Object* hit, Vec2 at) {
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->Parent()) chain.push_back(o);
    std::vector<Handle<Object>> old = std::move(hovered_);
    hovered_.clear();
    for (auto& h : old) {
        Object* o = h.Get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end()) Send(o, PointerHandler::Exit, Event(at, hit));
    }
    for (Object* o : chain) {
        bool was = std::any_of(old.begin(), old.end(), [&](auto& h) { return h.Get() == o; });
        if (!was) Send(o, PointerHandler::Enter, Event(at, hit));
        hovered_.push_back(o->Ref());
    }
}

void EventSystem::PointerDown(Vec2 at) {
    // A second press without a release first ends the old one at its last position, so its
    // handlers still get their closing events.
    if (down_) PointerUp(lastAt_);
    lastAt_ = pressAt_ = at;
    down_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    Object* hit = HitAt(at);
    Hover(hit, at);
    Object* down = Nearest(hit, PointerHandler::Down);
    Object* click = Nearest(hit, PointerHandler::Click);
    Object* drag = Nearest(hit, PointerHandler::BeginDrag | PointerHandler::Drag);
    // With no down handler the click target stands in, so it can still receive the pointer up.
    press_ = down ? down->Ref() : click ? click->Ref() : Handle<Object>();
    click_ = click ? click->Ref() : Handle<Object>();
    drag_ = drag ? drag->Ref() : Handle<Object>();
    Send(drag, PointerHandler::PotentialDrag, Event(at, hit));
    Send(down, PointerHandler::Down, Event(at, hit));
}

void EventSystem::PointerMove(Vec2 at) {
    if (!down_) {
        lastAt_ = at;
        return;
    }
    Object* hit = HitAt(at);
    Hover(hit, at);
    if (Object* drag = drag_.Get()) {
        if (!dragging_) {
            Canvas* c = Space::CanvasOf(*drag);
            float scale = c ? c->ScaleFactor() : 1;
            // The distance is taken from the press point, not the last move. A threshold of 8 at
            // scale 2 needs 16 device pixels.
            if ((at - pressAt_).Length() >= DragThreshold * scale) {
                dragging_ = true;
                Send(drag, PointerHandler::BeginDrag, Event(at, hit));
                // When the same element is pressed and dragged it gets no pointer up, here or at
                // the release; its drag end closes the gesture.
                if (Object* press = press_.Get(); press && press != drag) Send(press, PointerHandler::Up, Event(at, hit));
                press_ = {};
                click_ = {};
                eligibleForClick_ = false;
            }
        }
        // The move that starts a drag also sends its first drag event. The handle is read again
        // because the begin handler may have destroyed the element.
        if (dragging_) Send(drag_.Get(), PointerHandler::Drag, Event(at, hit));
    }
    lastAt_ = at;
}

void EventSystem::PointerUp(Vec2 at) {
    if (!down_) return;
    Object* hit = HitAt(at);
    if (Object* press = press_.Get()) Send(press, PointerHandler::Up, Event(at, hit));
    Object* click = Nearest(hit, PointerHandler::Click);
    // The finger may slide between children of a button and still click, as long as both ends lead
    // to the same click handler.
    if (eligibleForClick_ && click && click == click_.Get()) Send(click, PointerHandler::Click, Event(at, hit));
    // Sent before the flag is cleared, so the closing event still reports dragging.
    if (dragging_) Send(drag_.Get(), PointerHandler::EndDrag, Event(at, hit));
    down_ = false;
    dragging_ = false;
    press_ = click_ = drag_ = {};
    // A lifted finger hovers over nothing.
    Hover(nullptr, at);
    lastAt_ = at;
}

void EventSystem::Wheel(Vec2 at, Vec2 notches) {
    Object* hit = HitAt(at);
    PointerEvent e = Event(at, hit);
    e.Scroll = notches;
    Send(Nearest(hit, PointerHandler::Scroll), PointerHandler::Scroll, e);
}

}  // namespace Tavrel::Platform
