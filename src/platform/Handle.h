#pragma once

#include <memory>

namespace Tavrel::Platform {

// A weak reference to a scene object or component: tells whether the target still exists and
// gives it only then. Cheap to copy; never keeps the target alive.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, std::shared_ptr<const bool> alive) : target_(target), alive_(std::move(alive)) {}

    bool Alive() const { return target_ && alive_ && *alive_; }
    T* Get() const { return Alive() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Alive(); }
    bool operator==(const Handle& o) const { return target_ == o.target_; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace Tavrel::Platform
