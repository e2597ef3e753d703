/*
 * Serves texts per language from a table of rows that Text::Get consults before the base table.
 * The compiled entries become four-cell rows once, and the first lookup turns those rows into one
 * map per language plus a set of keys. Rows and maps hold views rather than copies, so the
 * characters behind them must outlive both. Validate looks at rows alone and does not need the
 * maps.
 */
#include "loc/Text12.h"

#include <optional>
#include <unordered_set>

#include "loc/Text.h"
#include "loc/TextData.h"

namespace Tavrel::Core {
namespace {

struct RowMaps {
    TextMap fa, en, ja;
    std::unordered_set<std::string_view> keys;
};

// Empty until Build fills it, which is how Build tells that it has already run.
std::optional<RowMaps>& Maps() {
    static std::optional<RowMaps> maps;
    return maps;
}

}  // namespace

const std::vector<TextRow>& Text12::Rows() {
    static const std::vector<TextRow> rows = [] {
        std::vector<TextRow> out;
        const auto entries = TextData::Rows();
        out.reserve(entries.size());
        for (const TextEntry& e : entries) out.push_back({e.Key, e.Fa, e.En, e.Ja});
        return out;
    }();
    return rows;
}

void Text12::Build() {
    auto& maps = Maps();
    if (maps) return;
    RowMaps& m = maps.emplace();
    const auto& rows = Rows();
    m.fa.reserve(rows.size());
    m.en.reserve(rows.size());
    m.ja.reserve(rows.size());
    m.keys.reserve(rows.size());
    for (const TextRow& row : rows) {
        // Cells 0 to 3 are read below, so a shorter row is skipped; a longer one still counts
        // here, though Validate reports it.
        if (row.size() < 4) continue;
        m.keys.insert(row[0]);
        // A later row wins; an empty cell (a text still to be written) overrides nothing.
        if (!row[1].empty()) m.fa[row[0]] = row[1];
        if (!row[2].empty()) m.en[row[0]] = row[2];
        if (!row[3].empty()) m.ja[row[0]] = row[3];
    }
}

bool Text12::TryGet(std::string_view lang, std::string_view key, std::string_view& value) {
    Build();
    const RowMaps& m = *Maps();
    const TextMap& map = lang == "en" ? m.en : lang == "ja" ? m.ja : m.fa;
    auto it = map.find(key);
    // A key whose cell is empty in this language misses here too, although Has finds it.
    if (it == map.end()) return false;
    value = it->second;
    return true;
}

bool Text12::Has(std::string_view key) {
    Build();
    return Maps()->keys.contains(key);
}

std::vector<std::string> Text12::Validate() { return Validate(Rows()); }

std::vector<std::string> Text12::Validate(const std::vector<TextRow>& rows) {
    std::vector<std::string> problems;
    std::unordered_set<std::string_view> seen;
    for (const TextRow& row : rows) {
        if (row.size() != 4) {
            problems.emplace_back("bad row");
            continue;
        }
        const std::string key(row[0]);
        // Only the first insertion succeeds, so a key on three rows is reported twice.
        if (!seen.insert(row[0]).second) problems.push_back("twice: " + key);
        for (std::size_t i = 1; i < 4; ++i)
            if (row[i].empty()) problems.push_back("empty: " + key);
    }
    return problems;
}

}  // namespace Tavrel::Core
