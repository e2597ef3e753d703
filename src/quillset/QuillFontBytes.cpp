/*
 * Keeps one process-wide table and puts a cache of font bytes in front of it. The first lookup
 * that misses the cache triggers a single attempt to read the table from the folder, and its
 * outcome, success or failure, holds until SetFolder or Clear resets the state.
 */
#include "quillset/QuillFontBytes.h"

#include <map>
#include <optional>
#include <string>

namespace Quillset {

namespace {
struct State {
    std::filesystem::path folder;
    std::optional<QuillFontBytesTable> table;
    bool looked = false;
    std::map<std::string, QuillBytes, std::less<>> cache;  // by resource path or name, misses as null
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void QuillFontBytes::SetFolder(std::filesystem::path folder) {
    Clear();
    S().folder = std::move(folder);
}

const QuillFontBytesTable* QuillFontBytes::Table() {
    State& s = S();
    if (!s.looked) {
        // Set before the read, so a read that fails or throws is not repeated by later lookups.
        s.looked = true;
        try {
            if (!s.folder.empty()) s.table = QuillFontBytesTable::Read(s.folder / std::string(ResourcePath));
        } catch (...) {
            s.table.reset();
        }
    }
    return s.table ? &*s.table : nullptr;
}

QuillBytes QuillFontBytes::For(const Tavrel::Platform::FontFile& font) {
    // The prefix keeps these keys apart from ForName's, because the same text can give different
    // bytes through the two lookups.
    std::string key = "font:" + (font.Name.empty() ? font.File.string() : font.Name);
    if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
    const QuillFontBytesTable* table = Table();
    QuillBytes bytes = table ? table->For(font) : nullptr;
    S().cache.emplace(key, bytes);
    return bytes;
}

QuillBytes QuillFontBytes::ForName(std::string_view name) {
    std::string key = "name:" + std::string(name);
    if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;
    const QuillFontBytesTable* table = Table();
    QuillBytes bytes = table ? table->ForName(name) : nullptr;
    S().cache.emplace(key, bytes);
    return bytes;
}

void QuillFontBytes::Clear() {
    State& s = S();
    // Ends the life of the object Table() pointed to, so callers must fetch that pointer again.
    s.table.reset();
    s.looked = false;
    s.cache.clear();
}

}  // namespace Quillset
