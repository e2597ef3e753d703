#pragma once

#include <functional>
#include <string>

namespace Tavrel::Platform {

// Opens web pages in the system's browser. Only addresses the web requests would take are
// opened (https, or http to this machine), so a text from outside cannot start a program or open
// a file. Tests and headless runs set an opener of their own.
class Browser {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // False for a refused address or when the system could not open it.
    static bool Open(const std::string& url);
    // The empty opener restores the system's.
    static void SetOpener(Opener opener);
};

}  // namespace Tavrel::Platform
