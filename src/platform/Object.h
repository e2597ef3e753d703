#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/FadeGroup.h"
#include "platform/Graphic.h"
#include "platform/Handle.h"
#include "platform/LayoutController.h"
#include "platform/LayoutSource.h"
#include "platform/PointerHandler.h"
#include "platform/RectMask.h"
#include "platform/RectTransform.h"

namespace Tavrel::Platform {

class Scene;

// A named node of the scene tree with a rectangle and components. Children are owned by their
// parent and drawn in sibling order (later siblings on top). Made by Scene::Create.
class Object {
public:
    Object(Platform::Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Platform::Scene& Scene() const { return scene_; }
    int Layer = 0;

    RectTransform& Rt() { return rt_; }
    const RectTransform& Rt() const { return rt_; }

    Object* Parent() const { return parent_; }
    // Moves the object under a new parent (none: a root), last among its siblings. Its rectangle
    // values are kept as they are, not its place on screen.
    void SetParent(Object* parent);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Object* Child(int i) const { return children_[i].get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsUnder(const Object* ancestor) const;
    // A descendant by names joined with "/" ("Body/Row/Icon"); the first match at each level.
    Object* Find(std::string_view path) const;
    // Names from the root down, joined with "/".
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // T is the component's whole type, so its interfaces are known here: a run-time cast for
        // each would walk the type's bases by name, for every element a redraw builds.
        Component* base = raw;
        if constexpr (std::is_base_of_v<LayoutSource, T>) base->source_ = raw, base->kinds_ |= LayoutSourceKind;
        if constexpr (std::is_base_of_v<LayoutController, T>) base->controller_ = raw, base->kinds_ |= LayoutControllerKind;
        if constexpr (std::is_base_of_v<Graphic, T>) base->graphic_ = raw, base->kinds_ |= GraphicKind;
        if constexpr (std::is_base_of_v<PointerHandler, T>) base->pointer_ = raw, base->kinds_ |= PointerKind;
        if constexpr (std::is_base_of_v<FadeGroup, T>) base->kinds_ |= FadeKind;
        if constexpr (std::is_base_of_v<RectMask, T>) base->kinds_ |= MaskKind;
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Union of the interface kinds (Kind) of the components, for quick skipping in tree walks.
    unsigned Kinds() const { return kinds_; }
    enum Kind : unsigned {
        LayoutSourceKind = 1, LayoutControllerKind = 2, GraphicKind = 4, PointerKind = 8, FadeKind = 16, MaskKind = 32,
    };

    // Detaches the object at once (calling OnDisable and OnDestroy on the whole subtree); its
    // memory goes at the end of the frame, so pointers held during the frame stay valid.
    void Destroy();
    bool Destroyed() const { return !*alive_; }
    Handle<Object> Ref() { return Handle<Object>(this, alive_); }

private:
    friend class Component;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void RemoveComponent(Component* c);
    void RefreshActive();
    void KillTree();
    void UpdateKinds();

    Platform::Scene& scene_;
    std::string name_;
    RectTransform rt_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    unsigned kinds_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tavrel::Platform
