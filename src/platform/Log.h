#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Tavrel::Platform {

// The platform log. Messages go to stderr unless a sink is set (tests capture them that way).
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception caught where the caller goes on: logged as an error with where it happened.
    static void Exception(std::string_view where, const std::exception& e);
    // Returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // From now on every line of the app's log of swallowed errors, the text library's warnings
    // among them, is written here as a warning. The host does this once at start.
    static void Connect();

private:
    static void Write(Level level, std::string_view message);
};

}  // namespace Tavrel::Platform
