#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontFile.h"
#include "quillset/QuillFontSource.h"

namespace Quillset {

// The baked font-bytes table: the raw file of every font the labels use, made at build time from
// the app's font files (scripts/gen-font-bytes) and read here. The file holds "QMFB", a line per
// row ("resource path", tab, byte count), an empty line, then the rows' bytes in order.
class QuillFontBytesTable {
public:
    struct Row {
        std::string font;  // the font's resource path ("Tavrel/Fonts/Vazirmatn-Regular")
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    // Null when the file is missing or not a table.
    static std::optional<QuillFontBytesTable> Read(const std::filesystem::path& file);

    const std::vector<Row>& Rows() const { return rows_; }
    // The bytes of the row that is that very font (same resource path); else of the first row
    // whose font has the same name (the path's last part); else null.
    QuillBytes For(const Tavrel::Platform::FontFile& font) const;
    QuillBytes ForName(std::string_view name) const;

private:
    QuillBytes Load(const Row& row) const;
    std::filesystem::path file_;
    std::vector<Row> rows_;
};

}  // namespace Quillset
