#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tavrel::Platform {

// A font resource as the loader finds it: the file and its bytes, for the font engine to open.
struct FontFile {
    std::string Name;  // the resource path it was loaded by
    std::filesystem::path File;
    std::vector<std::uint8_t> Bytes;
};

}  // namespace Tavrel::Platform
