#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrel::Core {

// The one log of errors swallowed on purpose: a callback or handler that failed where the caller
// must go on. Nothing caught that way is silent: each line is kept (the most recent ones, for tests
// to read) and handed to the listener, which the platform sets to write it to its log.
class Sink {
public:
    using Listener = std::function<void(const std::string&)>;
    static constexpr std::size_t Kept = 256;

    // Called inside a catch block: records where it happened and what the exception says.
    static void Swallowed(std::string_view where);
    // A line that is already whole, such as a warning of the text library with its prefix.
    static void Write(std::string_view line);

    // The kept lines, oldest first.
    static std::vector<std::string> Lines();
    static void Clear();
    // Returns the previous listener; an empty one stops the forwarding.
    static Listener Listen(Listener listener);
};

}  // namespace Tavrel::Core
