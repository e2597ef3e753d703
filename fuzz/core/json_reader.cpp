// Any text either parses or fails with a "JSON: " message, and whatever parses is written as UTF-8.
// Read as the files are read (UTF-8 text, ill-formed bytes replaced), what parses writes back to
// text that parses to the same writing, in both forms.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Json.h"
#include "core/Utf8.h"

using Tavrel::Core::Json;
using Tavrel::Core::JsonError;
using Tavrel::Core::Utf8;

namespace {

bool Parses(std::string_view text, Json& value) {
    try {
        value = Json::Parse(text);
        return true;
    } catch (const JsonError& e) {
        if (std::string_view(e.what()).substr(0, 6) != "JSON: ") std::abort();
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    Json value;
    // Raw bytes may hold keys that differ only in ill-formed bytes and so meet once written; the
    // writing is UTF-8 all the same.
    if (Parses(raw, value) && !Utf8::IsValid(Json::Write(value))) std::abort();

    const std::string text = Utf8::Decode(raw);
    if (!Parses(text, value)) return 0;
    std::string compact = Json::Write(value);
    if (!Utf8::IsValid(compact)) std::abort();
    if (Json::Write(Json::Parse(compact)) != compact) std::abort();
    if (Json::Write(Json::Parse(Json::Write(value, true))) != compact) std::abort();
    if (Json::Write(Json::Clone(value)) != compact) std::abort();
    return 0;
}
