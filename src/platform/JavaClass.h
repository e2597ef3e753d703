#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/JavaValue.h"

namespace Tavrel::Platform {

// A class reachable by name through the Java bridge: static methods with fixed signatures and
// static integer fields.
class JavaClass {
public:
    struct Method {
        std::vector<JavaType> Params;
        JavaType Result = JavaType::Void;
    };
    virtual ~JavaClass() = default;
    // None when the class has no method of that name.
    virtual const Method* Find(std::string_view method) const = 0;
    // Called only with arguments that match the method's signature; may throw JavaException.
    virtual JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args) = 0;
    virtual std::optional<std::int32_t> StaticInt(std::string_view) const { return std::nullopt; }
};

}  // namespace Tavrel::Platform
