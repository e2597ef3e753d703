/*
 * Keeps the object tree: each object is owned by its parent's list, or by the scene's root list,
 * and moving it means moving that unique_ptr. Changes of parent or of the active flag run down the
 * subtree through RefreshActive, which also refreshes the components. Removal is in two stages:
 * components are killed at once, then ownership passes to the scene's dead lists, so memory
 * outlives the call that removed it.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/FadeGroup.h"
#include "platform/Graphic.h"
#include "platform/LayoutController.h"
#include "platform/LayoutSource.h"
#include "platform/PointerHandler.h"
#include "platform/RectMask.h"
#include "platform/Scene.h"

namespace Tavrel::Platform {

Object::Object(Platform::Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Object::~Object() {
    *alive_ = false;
    // Children first, then the components, so that a component's destructor never sees a child
    // that points back to a half-gone parent.
    children_.clear();
    components_.clear();
}

void Object::SetParent(Object* parent) {
    // Moving an object under its own descendant would cut the pair off from the roots as a cycle
    // that owns itself.
    if (parent == parent_ || parent == this || (parent && parent->IsUnder(this))) return;
    auto& from = parent_ ? parent_->children_ : scene_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete this object in the
    // middle of its own method.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : scene_.roots_).push_back(std::move(self));
    RefreshActive();
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_.roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_.roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    // The index is the final position, counted after removal: in A B C D, moving A to 2 gives B C
    // A D. Values out of range go to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

// An object counts as under itself.
bool Object::IsUnder(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Walks one name per level and takes the first direct child that matches, active or not. An empty
// path returns this object, and a missing step gives null.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Object* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == name) { next = c.get(); break; }
        at = next;
    }
    return const_cast<Object*>(at);
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void Object::RefreshActive() {
    if (Destroyed()) return;
    // Reads the parent's stored flag, so parents must be refreshed before children. An object
    // switched on under an inactive parent stays inactive in the hierarchy.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    kinds_ |= raw->kinds_;
    components_.push_back(std::move(c));
    // Last, so that hooks run by Refresh find the component already owned, listed and counted in
    // the kinds.
    raw->Refresh();
}

void Object::UpdateKinds() {
    // Rebuilt from scratch because another component may still supply the same bit, so the removed
    // one's bits can't just be cleared.
    kinds_ = 0;
    for (auto& c : components_) kinds_ |= c->kinds_;
}

void Object::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    c->Kill();
    // Find it again: OnDestroy may have changed the list.
    it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Handed to the scene rather than deleted, since the component may be removing itself from one
    // of its own methods.
    scene_.deadComponents_.push_back(std::move(*it));
    components_.erase(it);
    UpdateKinds();
}

// Kills an object's components before those of its children; nothing is unlinked or freed here, so
// the tree keeps its shape while hooks run.
void Object::KillTree() {
    if (Destroyed()) return;
    *alive_ = false;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Kill();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->KillTree();
}

void Object::Destroy() {
    if (Destroyed()) return;
    KillTree();
    auto& from = parent_ ? parent_->children_ : scene_.roots_;
    // Looked up only after the kill, as hooks may have changed the list. The children need no step
    // of their own: they stay owned by this object and go with it.
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    scene_.deadObjects_.push_back(std::move(*it));
    from.erase(it);
}

}  // namespace Tavrel::Platform
