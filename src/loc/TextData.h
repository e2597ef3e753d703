#pragma once

#include <span>
#include <string_view>

namespace Tavrel::Core {

// One key's texts as compiled from the catalogue data file; an empty text is one still to be written.
struct TextEntry {
    std::string_view Key, Fa, En, Ja;
};

// The compiled catalogue (generated from src/loc/texts.tsv at build time), in file order.
class TextData {
public:
    static std::span<const TextEntry> Base();  // the base table
    static std::span<const TextEntry> Rows();  // the override and addition rows
};

}  // namespace Tavrel::Core
