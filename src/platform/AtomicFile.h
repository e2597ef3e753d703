#pragma once

#include <string>
#include <string_view>

namespace Tavrel::Platform {

// Replaces a file so that a crash at any moment leaves either the old or the new content: the
// bytes go to a new file name + ".tmp" (never through a link left there), are synced, renamed
// over the file, and the folder is synced.
class AtomicFile {
public:
    // False with the reason in error when any step failed; the old file is then untouched. mode
    // gives the permissions of a new file.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                      unsigned mode = 0644);
    // The whole file, or false when it cannot be read.
    static bool Read(const std::string& path, std::string& out);
};

}  // namespace Tavrel::Platform
