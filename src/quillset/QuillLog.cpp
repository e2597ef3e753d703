/*
 * Sends prefixed warnings to one process-wide handler, or to stderr when none is set or the
 * handler throws. Swallowed adds the current exception's text and goes through Warn.
 */
#include "quillset/QuillLog.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>

namespace Quillset {

namespace {

struct State {
    std::mutex lock;
    QuillLog::Handler handler;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void QuillLog::Warn(std::string_view message) {
    std::string line(Prefix);
    line += message;
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(S().lock);
        // The handler is copied under the lock and called outside it, so it may itself call Warn
        // or SetHandler without a deadlock.
        handler = S().handler;
    }
    if (handler) {
        try {
            handler(line);
            return;
        } catch (...) {
            // A handler that fails still leaves the warning on stderr.
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void QuillLog::Swallowed(std::string_view message) {
    // This wording stays for exceptions not derived from std::exception, and also when no
    // exception is being handled.
    std::string what = "an exception of unknown type";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what = x.what();
        } catch (...) {
        }
    }
    Warn(std::string(message) + ": " + what);
}

QuillLog::Handler QuillLog::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> guard(S().lock);
    return std::exchange(S().handler, std::move(handler));
}

}  // namespace Quillset
