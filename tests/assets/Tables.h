#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tavrel::Assets {

// The data rows of one of the asset tables (tab-separated, "#" comments, a header row first).
inline std::vector<std::vector<std::string>> Rows(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (std::exchange(header, false)) continue;
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

inline std::string Source(const std::string& name) { return std::string(TAVREL_SOURCE_DIR) + "/assets/" + name; }

// The first cell of every row: the names or paths a table lists.
inline std::vector<std::string> Keys(const std::string& table) {
    std::vector<std::string> keys;
    for (const auto& row : Rows(Source(table))) keys.push_back(row.at(0));
    return keys;
}

}  // namespace Tavrel::Assets
