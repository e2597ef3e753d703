/*
 * Moves a coroutine from wait to wait: Ready tests the condition or time left in the promise, and
 * Resume runs on from there.
 */
#include "platform/Routine.h"

#include "platform/Time.h"

namespace Tavrel::Platform {

void Routine::SecondsWait::await_suspend(Handle h) const noexcept {
    h.promise().resumeAt = (h.promise().time ? h.promise().time->Now() : 0) + seconds;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::Ready(double now) {
    if (Done()) return false;
    auto& p = h_.promise();
    if (now < p.resumeAt) return false;
    if (p.until) {
        if (!p.until()) return false;
        // Cleared once met, or it would also hold back the next wait.
        p.until = nullptr;
    }
    return true;
}

void Routine::Resume(const Time& time) {
    if (Done()) return;
    auto& p = h_.promise();
    p.time = &time;
    p.resumeAt = 0;
    h_.resume();
    // The exchange empties the slot, so an exception is rethrown only once.
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
}

}  // namespace Tavrel::Platform
