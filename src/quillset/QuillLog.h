#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Quillset {

// Where the library's warnings go. It never throws to its callers, so what it swallows on purpose
// is said here instead, each line with the prefix "[QuillMesh] ". The host sets the handler (the
// platform hands the lines to the app's log sink); until then they go to stderr.
class QuillLog {
public:
    using Handler = std::function<void(const std::string&)>;
    static constexpr std::string_view Prefix = "[QuillMesh] ";

    static void Warn(std::string_view message);
    // Inside a catch block: the message followed by what the exception says.
    static void Swallowed(std::string_view message);
    // Returns the previous handler; an empty one restores stderr.
    static Handler SetHandler(Handler handler);
};

}  // namespace Quillset
