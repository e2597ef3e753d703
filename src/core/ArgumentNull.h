#pragma once

#include <stdexcept>
#include <string>

namespace Tavrel::Core {

// A required argument that was null; what() names the argument.
class ArgumentNull : public std::invalid_argument {
public:
    explicit ArgumentNull(const std::string& param) : std::invalid_argument(param), param_(param) {}
    const std::string& Param() const { return param_; }

private:
    std::string param_;
};

}  // namespace Tavrel::Core
