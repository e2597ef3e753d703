#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Tavrel::Core {

// An argument outside the range an operation can serve; what() is the message alone, Param()
// names the argument.
class ArgumentOutOfRange : public std::out_of_range {
public:
    ArgumentOutOfRange(std::string param, const std::string& message)
        : std::out_of_range(message), param_(std::move(param)) {}
    const std::string& Param() const { return param_; }

private:
    std::string param_;
};

}  // namespace Tavrel::Core
