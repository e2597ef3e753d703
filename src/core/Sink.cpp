/*
 * Turns a caught exception or a ready text into a line, keeps it in a bounded queue and passes it
 * to one listener. A single mutex guards both the queue and the listener, and is released before
 * the listener runs.
 */
#include "core/Sink.h"

#include <deque>
#include <exception>
#include <mutex>
#include <utility>

namespace Tavrel::Core {

namespace {

struct State {
    std::mutex lock;
    std::deque<std::string> lines;
    Sink::Listener listener;
};

// Built on the first call, so code that logs while other static objects are being set up still
// finds it ready.
State& S() {
    static State state;
    return state;
}

std::string WhatOf(std::exception_ptr e) {
    // Rethrowing a null pointer is undefined, so a call outside a catch block ends here.
    if (!e) return "no exception";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

void Sink::Swallowed(std::string_view where) {
    Write(std::string(where) + ": " + WhatOf(std::current_exception()));
}

void Sink::Write(std::string_view line) {
    State& s = S();
    Listener listener;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.lines.emplace_back(line);
        if (s.lines.size() > Kept) s.lines.pop_front();
        // Copied so that it can run without the lock; a listener that calls Write itself would
        // otherwise block on the mutex its own thread holds.
        listener = s.listener;
    }
    if (!listener) return;
    try {
        listener(std::string(line));
    } catch (...) {
        // The listener is the last stop; a failure there has nowhere left to go but the kept lines.
    }
}

std::vector<std::string> Sink::Lines() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return {s.lines.begin(), s.lines.end()};
}

void Sink::Clear() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lines.clear();
}

Sink::Listener Sink::Listen(Listener listener) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return std::exchange(s.listener, std::move(listener));
}

}  // namespace Tavrel::Core
