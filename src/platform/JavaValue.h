#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Tavrel::Platform {

// A handle to an object on the other side of the Java bridge (a class or the activity). 0 is none.
struct JavaObject {
    std::int64_t Handle = 0;
    bool operator==(const JavaObject&) const = default;
};

enum class JavaType { Void, Bool, Int, Long, String, Object };

// One argument or result of a call across the bridge. An empty value is void, or a null string.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, JavaObject>;

inline JavaType TypeOf(const JavaValue& v) {
    switch (v.index()) {
        case 1: return JavaType::Bool;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::String;
        case 5: return JavaType::Object;
        default: return JavaType::Void;
    }
}

}  // namespace Tavrel::Platform
