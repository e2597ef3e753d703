/*
 * Parses the index of a packed font file and fetches single rows from it on demand. Read keeps
 * only the path and the row positions, so each Load opens the file again, and the file must stay
 * in place and unchanged while the table is in use.
 */
#include "quillset/QuillFontBytesTable.h"

#include <fstream>

namespace Quillset {

namespace {
std::string_view LastPart(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::optional<QuillFontBytesTable> QuillFontBytesTable::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != "QMFB") return std::nullopt;
    QuillFontBytesTable table;
    table.file_ = file;
    std::uint64_t offset = 0;
    while (std::getline(in, line) && !line.empty()) {
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return std::nullopt;
        std::uint64_t size = 0;
        for (std::size_t k = tab + 1; k < line.size(); ++k) {
            // The bound is tested before the multiplication, so size stays below about 1.1e13 and
            // cannot wrap.
            if (line[k] < '0' || line[k] > '9' || size > (std::uint64_t{1} << 40)) return std::nullopt;
            size = size * 10 + static_cast<std::uint64_t>(line[k] - '0');
        }
        table.rows_.push_back({line.substr(0, tab), offset, size});
        offset += size;
    }
    auto base = static_cast<std::uint64_t>(in.tellg());
    // Offsets were summed from 0 and now move behind the empty line: rows of 10 and 20 bytes with
    // a base of 50 start at 50 and 60.
    for (Row& row : table.rows_) row.offset += base;
    return table;
}

QuillBytes QuillFontBytesTable::Load(const Row& row) const {
    std::ifstream in(file_, std::ios::binary);
    if (!in || row.size == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(row.size));
    in.seekg(static_cast<std::streamoff>(row.offset));
    if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(row.size))) return nullptr;
    return bytes;
}

QuillBytes QuillFontBytesTable::For(const Tavrel::Platform::FontFile& font) const {
    for (const Row& row : rows_)
        if (!font.Name.empty() && row.font == font.Name)
            if (QuillBytes b = Load(row)) return b;
    std::string_view name = LastPart(font.Name.empty() ? font.File.stem().string() : font.Name);
    return ForName(name);
}

QuillBytes QuillFontBytesTable::ForName(std::string_view name) const {
    name = LastPart(name);
    // Assets the library builds carry the font's name with this mark.
    constexpr std::string_view kMark = " (QuillMesh)";
    // A name that is nothing but the mark is kept, since stripping it would leave no name to
    // match.
    if (name.size() > kMark.size() && name.substr(name.size() - kMark.size()) == kMark)
        name.remove_suffix(kMark.size());
    // A matching row that fails to load does not end the search; a later row with the same last
    // part may still answer.
    for (const Row& row : rows_)
        if (!name.empty() && LastPart(row.font) == name)
            if (QuillBytes b = Load(row)) return b;
    return nullptr;
}

}  // namespace Quillset
