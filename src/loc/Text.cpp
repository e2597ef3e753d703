#include "loc/Text.h"

#include <unordered_set>

#include "loc/Text12.h"
#include "loc/TextData.h"

namespace Tavrel::Core {
namespace {

struct BaseTables {
    TextMap fa, en, ja;
    std::unordered_set<std::string_view> keys;

    BaseTables() {
        const auto entries = TextData::Base();
        fa.reserve(entries.size());
        en.reserve(entries.size());
        ja.reserve(entries.size());
        keys.reserve(entries.size());
        for (const TextEntry& e : entries) {
            keys.insert(e.Key);
            // A text still to be written stays out, so its lookup falls back to English.
            if (!e.Fa.empty()) fa.emplace(e.Key, e.Fa);
            if (!e.En.empty()) en.emplace(e.Key, e.En);
            if (!e.Ja.empty()) ja.emplace(e.Key, e.Ja);
        }
    }
};

const BaseTables& Tables() {
    static const BaseTables tables;
    return tables;
}

}  // namespace

const TextMap& Text::Fa() { return Tables().fa; }
const TextMap& Text::En() { return Tables().en; }
const TextMap& Text::Ja() { return Tables().ja; }

const TextMap& Text::For(std::string_view lang) {
    if (lang == "en") return En();
    if (lang == "ja") return Ja();
    return Fa();
}

std::string Text::Get(std::string_view lang, std::string_view key) {
    std::string_view found;
    if (Text12::TryGet(lang, key, found)) return std::string(found);
    const TextMap& map = For(lang);
    if (auto it = map.find(key); it != map.end()) return std::string(it->second);
    // English is the fallback of the base table only; an added key has no base text to fall to.
    const TextMap& en = En();
    if (auto it = en.find(key); it != en.end()) return std::string(it->second);
    return std::string(key);
}

bool Text::Has(std::string_view key) { return Tables().keys.contains(key) || Text12::Has(key); }

}  // namespace Tavrel::Core
