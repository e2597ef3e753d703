#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/Doc.h"
#include "core/Json.h"
#include "core/Kinds.h"

namespace StoreTest {

namespace fs = std::filesystem;
using Tavrel::Core::Doc;
using Tavrel::Core::DocPtr;

inline DocPtr MakeDoc(std::string_view kind, std::string_view id, const char* data = "{}") {
    return std::make_shared<Doc>(kind, id, Tavrel::Core::Json::ParseObject(data));
}

// A completion of a task on a day, with the derived id its key gives.
inline DocPtr Completion(std::string_view task, std::string_view day) {
    auto doc = std::make_shared<Doc>(Tavrel::Core::Kinds::Completion, "c_" + std::string(task) + "_" + std::string(day));
    doc->Set("taskId", std::string(task));
    doc->Set("day", std::string(day));
    return doc;
}

// Data whose deepest value lies `levels` below the data map: {"a":{"a":...{"a":1}}}, or with lists
// inside ({"a":[[...[1]]]}); with `emptyLeaf` the deepest value is an empty container instead of 1.
inline Tavrel::Core::MapPtr Nested(int levels, bool lists = false, bool emptyLeaf = false) {
    using Tavrel::Core::Json;
    Json value = emptyLeaf ? (lists ? Json(Json::NewList()) : Json(Json::NewMap())) : Json(1);
    for (int i = 1; i < levels; ++i) {
        if (lists) {
            auto list = Json::NewList();
            list->push_back(value);
            value = Json(list);
        } else {
            auto map = Json::NewMap();
            map->Set("a", value);
            value = Json(map);
        }
    }
    auto data = Json::NewMap();
    data->Set("a", value);
    return data;
}

// A fresh folder per test; the store's root "tavrel" lies inside it.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrel-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        root_ = base_ / "tavrel";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    fs::path base_, root_;
};

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A rename gives the file a new inode, so an unchanged inode means the file was not rewritten.
inline std::uint64_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

}  // namespace StoreTest
