#pragma once

#include <string>

namespace Tavrel::Parity {

// Whole-file reads and all-or-nothing writes for the runner's input and output.
class TextFile {
public:
    // The file's text: UTF-8 without a leading byte-order mark, each ill-formed sequence replaced
    // by U+FFFD. Throws ParityError naming the path and the system's reason.
    static std::string Read(const std::string& path);
    // Writes a temporary file in the same folder and renames it over path, so path keeps its old
    // content or holds all of text, never a part. Throws ParityError and leaves no temporary file.
    static void Replace(const std::string& path, const std::string& text);
};

}  // namespace Tavrel::Parity
