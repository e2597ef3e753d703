// Any text either parses or fails with a "JSON: " message; what parses writes back to text that
// parses to the same writing, in both forms.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Json.h"

using Tavrel::Core::Json;
using Tavrel::Core::JsonError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Json value;
    try {
        value = Json::Parse(text);
    } catch (const JsonError& e) {
        if (std::string_view(e.what()).substr(0, 6) != "JSON: ") std::abort();
        return 0;
    }
    std::string compact = Json::Write(value);
    if (Json::Write(Json::Parse(compact)) != compact) std::abort();
    if (Json::Write(Json::Parse(Json::Write(value, true))) != compact) std::abort();
    if (Json::Write(Json::Clone(value)) != compact) std::abort();
    return 0;
}
