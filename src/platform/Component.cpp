/*
 * Turns the object's activity and the component's own flag into hook calls. Refresh compares the
 * wanted state with live_ and calls a hook only on a change; Kill runs the closing hooks, then
 * clears the alive_ flag shared with handles.
 */
#include "platform/Component.h"

#include <exception>

#include "platform/Log.h"
#include "platform/Object.h"

namespace Tavrel::Platform {

Component::~Component() { *alive_ = false; }

Scene& Component::Scene() const { return owner_->Scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Component::Refresh() {
    if (!*alive_) return;
    bool active = owner_->ActiveInHierarchy();
    try {
        if (active && !awoken_) {
            // Set before the call, so a Refresh started from inside Awake cannot run it twice.
            awoken_ = true;
            Awake();
        }
        bool want = active && enabled_ && *alive_;
        if (want == live_) return;
        live_ = want;
        if (want) OnEnable();
        else OnDisable();
    } catch (const std::exception& e) {
        Log::Exception(owner_->Name(), e);
    }
}

void Component::Kill() {
    if (!*alive_) return;
    try {
        if (live_) {
            live_ = false;
            OnDisable();
        }
        if (awoken_) OnDestroy();
    } catch (const std::exception& e) {
        Log::Exception(owner_->Name(), e);
    }
    *alive_ = false;
}

void Component::Destroy() { owner_->RemoveComponent(this); }

}  // namespace Tavrel::Platform
