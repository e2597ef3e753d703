#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Tavrel::Core {

using TextMap = std::unordered_map<std::string_view, std::string_view>;

// The base text table: the same keys in Persian, English and Japanese, built on first use and
// read-only after. A text not written yet is left out of its map, so lookup falls back to English.
class Text {
public:
    static const TextMap& Fa();
    static const TextMap& En();
    static const TextMap& Ja();
    // En for "en", Ja for "ja", Fa for any other code.
    static const TextMap& For(std::string_view lang);
    // The override row, else the base text of the language, else the English base text, else the
    // key itself.
    static std::string Get(std::string_view lang, std::string_view key);
    // Whether either table holds the key.
    static bool Has(std::string_view key);
};

}  // namespace Tavrel::Core
