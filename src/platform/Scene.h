#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Routines.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace Tavrel::Platform {

class TimeSource;

// The tree of scene objects and the per-frame calls of their components, with the frame's time,
// screen and input. One persistent root survives Load (a scene change).
class Scene {
public:
    explicit Scene(TimeSource& source);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Object* Create(std::string name, Object* parent = nullptr);
    int RootCount() const { return static_cast<int>(roots_.size()); }
    Object* Root(int i) const { return roots_[i].get(); }
    // An object by names from a root down, joined with "/".
    Object* Find(std::string_view path) const;

    // Keeps a root across Load; only one object is persistent at a time (a later one replaces it).
    void Persist(Object* root);
    Object* Persistent() const { return persistent_.Get(); }
    // A scene change: destroys every root but the persistent one.
    void Load();

    Platform::Time& Time() { return time_; }
    const Platform::Time& Time() const { return time_; }
    Platform::Screen& Screen() { return screen_; }
    Platform::Input& Input() { return input_; }
    Platform::Routines& Routines() { return routines_; }

    // The frame, in this order: Start for components that have not started, (input events),
    // Update, step routines, LateUpdate, (layout and drawing), Flush.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Frees what was destroyed during the frame.
    void Flush();

    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    void Quit();

    // Every live component in tree order (parents before children, siblings in order).
    void LiveComponents(std::vector<Component*>& out) const;

private:
    friend class Object;
    template <class F>
    void Each(F call);

    Platform::Time time_;
    Platform::Screen screen_;
    Platform::Input input_;
    Platform::Routines routines_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    Handle<Object> persistent_;
    std::vector<Component*> scratch_;
    bool paused_ = false;
};

}  // namespace Tavrel::Platform
