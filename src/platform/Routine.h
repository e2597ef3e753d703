#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace Tavrel::Platform {

class Time;

// A resumable step routine: a coroutine that the scene advances once per frame. Inside it,
// co_await Routine::NextFrame(), Routine::Seconds(s) (unscaled) or Routine::Until(condition).
// Start it with Routines::Start; it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        const Time* time = nullptr;
        double resumeAt = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    struct NextFrameWait {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct SecondsWait {
        double seconds;
        bool await_ready() const noexcept { return seconds <= 0; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct UntilWait {
        std::function<bool()> condition;
        bool await_ready() const { return condition(); }
        void await_suspend(Handle h) { h.promise().until = std::move(condition); }
        void await_resume() const noexcept {}
    };
    static NextFrameWait NextFrame() { return {}; }
    static SecondsWait Seconds(double s) { return {s}; }
    static UntilWait Until(std::function<bool()> condition) { return {std::move(condition)}; }

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool Done() const { return !h_ || h_.done(); }
    // Whether the wait it is in has ended (frame time, or the condition came true).
    bool Ready(double now);
    // Runs to the next wait; an exception thrown inside comes out here.
    void Resume(const Time& time);

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

}  // namespace Tavrel::Platform
