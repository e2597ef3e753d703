// tavrel-texts KEY...: prints each key's text in Persian, English and Japanese, as the app looks it
// up (overrides first, then the base table, then English, then the key). A key ending in '*'
// stands for every key that begins with what comes before it, in sorted order.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "loc/Text.h"
#include "loc/Text12.h"

using namespace Tavrel::Core;

namespace {

std::set<std::string> KeysWithPrefix(std::string_view prefix) {
    std::set<std::string> keys;
    for (const auto* table : {&Text::Fa(), &Text::En(), &Text::Ja()})
        for (const auto& [key, text] : *table)
            if (key.substr(0, prefix.size()) == prefix) keys.emplace(key);
    for (const auto& row : Text12::All())
        if (!row.empty() && row[0].substr(0, prefix.size()) == prefix) keys.emplace(row[0]);
    return keys;
}

void Print(const std::string& key) {
    std::printf("%s\n", key.c_str());
    for (const char* lang : {"fa", "en", "ja"}) std::printf("  %s  %s\n", lang, Text::Get(lang, key).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrel-texts KEY... (a trailing * matches a prefix)\n");
        return 2;
    }
    int missing = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.empty() && arg.back() == '*') {
            auto keys = KeysWithPrefix(arg.substr(0, arg.size() - 1));
            if (keys.empty()) ++missing, std::fprintf(stderr, "no key begins with %.*s\n", int(arg.size() - 1), arg.data());
            for (const auto& key : keys) Print(key);
        } else if (Text::Has(arg) || Text12::Has(arg)) {
            Print(std::string(arg));
        } else {
            ++missing;
            std::fprintf(stderr, "no such key: %s\n", argv[i]);
        }
    }
    return missing ? 1 : 0;
}
