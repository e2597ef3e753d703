#pragma once

#include <memory>

#include "platform/Handle.h"

namespace Tavrel::Platform {

class Graphic;
class LayoutController;
class LayoutSource;
class Object;
class PointerHandler;
class Scene;

// Behaviour attached to a scene object. The object owns it; the scene calls the hooks below.
// Awake runs once when the object is first active, Start once before the first Update, OnEnable and
// OnDisable whenever the component starts or stops taking part (its own flag and the object's
// activity in the hierarchy), OnDestroy once when the component or its object is destroyed.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& Owner() const { return *owner_; }
    Platform::Scene& Scene() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool Live() const { return live_; }
    // Removes the component from its object at once; its memory goes at the end of the frame.
    void Destroy();
    bool Destroyed() const { return !*alive_; }
    template <class T>
    static Handle<T> Ref(T* c) { return c ? Handle<T>(c, c->alive_) : Handle<T>(); }

    // The interfaces this component implements (none when it does not), found once when it was
    // added, so that tree walks every frame need no casts.
    LayoutSource* AsLayoutSource() const { return source_; }
    LayoutController* AsLayoutController() const { return controller_; }
    Platform::Graphic* AsGraphic() const { return graphic_; }
    PointerHandler* AsPointerHandler() const { return pointer_; }
    unsigned Kinds() const { return kinds_; }

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnQuit() {}

private:
    friend class Object;
    friend class Scene;
    // Brings live_ in line with the flags, calling Awake, OnEnable or OnDisable as needed.
    void Refresh();
    void Kill();

    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    unsigned kinds_ = 0;
    LayoutSource* source_ = nullptr;
    LayoutController* controller_ = nullptr;
    Platform::Graphic* graphic_ = nullptr;
    PointerHandler* pointer_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tavrel::Platform
