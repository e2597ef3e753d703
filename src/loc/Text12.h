#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tavrel::Core {

// Cells of one override or addition row: key, Persian, English, Japanese.
using TextRow = std::vector<std::string_view>;

// The override and addition table: rows that replace the base texts of a key or add a key the base
// table lacks. Its lookup maps are built on the first TryGet or Has.
class Text12 {
public:
    static const std::vector<TextRow>& Rows();
    static bool TryGet(std::string_view lang, std::string_view key, std::string_view& value);
    static bool Has(std::string_view key);
    static void Build();
    // The problems of the shipped rows, in row order; empty when there are none.
    static std::vector<std::string> Validate();
    // The same check over any rows: "bad row", "twice: " + key, "empty: " + key per empty cell.
    static std::vector<std::string> Validate(const std::vector<TextRow>& rows);
    static const std::vector<TextRow>& All() { return Rows(); }
};

}  // namespace Tavrel::Core
