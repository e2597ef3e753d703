/*
 * Keeps a scene's unfinished coroutines and, on each Step, runs the ready ones to their next wait.
 * Stopping only clears an entry's owner; the entry is erased at the end of Step, so indexes hold
 * while routines start or stop others.
 */
#include "platform/Routines.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace Tavrel::Platform {

Routines::Id Routines::Start(Object& owner, Routine routine) {
    Entry e{next_++, owner.Ref(), std::move(routine), time_.Frame()};
    Id id = e.id;
    // A routine that finishes or throws in this first run is never listed, and Running is false
    // for its id.
    if (!owner.ActiveInHierarchy() || !Advance(e)) return id;
    list_.push_back(std::move(e));
    return id;
}

bool Routines::Advance(Entry& e) {
    try {
        e.routine.Resume(time_);
    } catch (const std::exception& ex) {
        Log::Exception("routine of " + e.owner->Name(), ex);
        return false;
    }
    return !e.routine.Done();
}

void Routines::Stop(Id id) {
    for (auto& e : list_)
        if (e.id == id) e.owner = {};
}

void Routines::StopAll(const Object& owner) {
    for (auto& e : list_)
        if (e.owner.Get() == &owner) e.owner = {};
}

bool Routines::Running(Id id) const {
    return std::any_of(list_.begin(), list_.end(), [&](auto& e) { return e.id == id && e.owner.Alive(); });
}

void Routines::Step() {
    // Routines started during this step wait for the next one; index loop because Start appends.
    size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = list_[i];
        Object* owner = e.owner.Get();
        if (!owner || !owner->ActiveInHierarchy()) {
            e.owner = {};
            continue;
        }
        if (e.frame == time_.Frame() || !e.routine.Ready(time_.Now())) continue;
        // Moved out while it runs, because a Start inside it may reallocate list_. If it stops
        // itself, the owner is cleared in list_, not in this copy, and the entry is still erased
        // below.
        Routine r = std::move(e.routine);
        Entry moved{e.id, e.owner, std::move(r), e.frame};
        bool more = Advance(moved);
        Entry& again = list_[i];  // Advance may have grown the list
        if (more) again.routine = std::move(moved.routine);
        else again.owner = {};
    }
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](auto& e) { return !e.owner.Alive(); }),
                list_.end());
}

}  // namespace Tavrel::Platform
