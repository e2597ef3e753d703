#pragma once

#include <stdexcept>

namespace Tavrel::Platform {

// What the bridge throws when a call cannot be made (no such class, method or signature, a stale
// handle) or when the called method itself threw.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tavrel::Platform
