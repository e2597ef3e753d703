/*
 * Sends each message through Write, which picks either the installed sink or stderr, never both.
 * Connect feeds the text library's lines into the core sink and listens there, so they arrive here
 * as warnings by the same route as the app's own.
 */
#include "platform/Log.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "core/Sink.h"
#include "quillset/QuillLog.h"

namespace Tavrel::Platform {

namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so logging works even from another file's static initialisers.
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Info(std::string_view message) { Write(Level::Info, message); }
void Log::Warning(std::string_view message) { Write(Level::Warning, message); }
void Log::Error(std::string_view message) { Write(Level::Error, message); }

void Log::Exception(std::string_view where, const std::exception& e) {
    Write(Level::Error, std::string(where) + ": " + e.what());
}

void Log::Connect() {
    Quillset::QuillLog::SetHandler([](const std::string& line) { Core::Sink::Write(line); });
    Core::Sink::Listen([](const std::string& line) { Warning(line); });
}

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Log::Write(Level level, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

}  // namespace Tavrel::Platform
