#pragma once

#include <cstdint>
#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"

namespace Tavrel::Platform {

class Object;
class Time;

// The step routines of a scene. Each belongs to an object and ends, unfinished, when that object
// is destroyed or made inactive. An exception thrown inside a routine is logged and ends it.
class Routines {
public:
    using Id = std::uint64_t;
    explicit Routines(const Time& time) : time_(time) {}

    Id Start(Object& owner, Routine routine);
    void Stop(Id id);
    void StopAll(const Object& owner);
    bool Running(Id id) const;
    int Count() const { return static_cast<int>(list_.size()); }
    // Once per frame: advances every routine whose wait is over.
    void Step();

private:
    struct Entry {
        Id id;
        Handle<Object> owner;
        Routine routine;
        std::int64_t frame;  // started in this frame: first resumed in the next
    };
    bool Advance(Entry& e);

    const Time& time_;
    std::vector<Entry> list_;
    Id next_ = 1;
};

}  // namespace Tavrel::Platform
