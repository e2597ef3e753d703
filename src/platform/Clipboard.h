#pragma once

#include <string>

namespace Tavrel::Platform {

// The system clipboard's text, through SDL2 while its video subsystem runs (a window exists).
// Headless, the text stays with the process, so tests can read what was copied.
class Clipboard {
public:
    static void Set(const std::string& text);
    // The empty text when nothing was copied.
    static std::string Get();
};

}  // namespace Tavrel::Platform
