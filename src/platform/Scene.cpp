/*
 * Owns the object tree and drives its components through the calls of a frame. These calls go
 * through Each, which takes a snapshot of the live components and checks every one again just
 * before its call, since an earlier callback may have changed the tree. Flush frees what has
 * gathered in the dead lists.
 */
#include "platform/Scene.h"

#include <exception>

#include "platform/Log.h"

namespace Tavrel::Platform {

Scene::Scene(TimeSource& source) : time_(source), routines_(time_) {}

Scene::~Scene() {
    // Taken out first: a component's OnDestroy may destroy another root while the trees die.
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& r : roots) r->KillTree();
    roots.clear();
    // Comes last, so that anything the destructors above put in the dead lists is freed too.
    Flush();
}

Object* Scene::Create(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return raw;
}

Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a failed search under one goes on to the next.
        if (Object* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Scene::Persist(Object* root) {
    // Null or an object with a parent leaves the earlier choice in place.
    if (root && !root->Parent()) persistent_ = root->Ref();
}

void Scene::Load() {
    Object* keep = persistent_.Get();
    // Gathered first, so that Destroy can change roots_ without upsetting the loop over it.
    std::vector<Object*> doomed;
    for (auto& r : roots_)
        if (r.get() != keep) doomed.push_back(r.get());
    for (Object* o : doomed) o->Destroy();
}

void Scene::LiveComponents(std::vector<Component*>& out) const {
    out.clear();
    std::vector<const Object*> stack;
    // Pushed in reverse because the stack hands back the last one first.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as its children are never pushed.
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->components_)
            if (c->live_) out.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

template <class F>
void Scene::Each(F call) {
    std::vector<Component*> list;
    LiveComponents(list);
    std::vector<Handle<Component>> handles;
    handles.reserve(list.size());
    // Handles rather than raw pointers, which could dangle once a callback destroys a later
    // component.
    for (Component* c : list) handles.push_back(Component::Ref(c));
    for (auto& h : handles) {
        Component* c = h.Get();
        if (!c || !c->live_) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Exception(c->Owner().Name(), e);
        }
    }
}

void Scene::RunStarts() {
    Each([](Component& c) {
        if (c.started_) return;
        // Set before the call, so a Start that throws is not repeated next frame.
        c.started_ = true;
        c.Start();
    });
}

void Scene::RunUpdates() {
    Each([](Component& c) {
        if (c.started_) c.Update();
    });
}

void Scene::RunLateUpdates() {
    Each([](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

void Scene::Flush() {
    // Freeing may run destructors that destroy more; loop until quiet.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        // The locals die at the end of each pass, while the members are free to collect new
        // entries.
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
    }
}

void Scene::Pause() {
    if (paused_) return;
    paused_ = true;
    Each([](Component& c) { c.OnPause(); });
}

void Scene::Resume() {
    if (!paused_) return;
    paused_ = false;
    Each([](Component& c) { c.OnResume(); });
}

void Scene::Quit() {
    Each([](Component& c) { c.OnQuit(); });
}

}  // namespace Tavrel::Platform
