#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontFace.h"

namespace Tavrel::Platform {

// The font engine (FreeType): opens the first face of a font file, or of font-file bytes, at a
// point size. Main thread only.
class FontEngine {
public:
    // Null, with the reason in why, when the file cannot be read or holds no usable face.
    static std::shared_ptr<FontFace> LoadFace(const std::filesystem::path& file, float pointSize,
                                              std::string* why = nullptr);
    static std::shared_ptr<FontFace> LoadFace(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              float pointSize, std::string* why = nullptr);
    // A font file's bytes; null when it cannot be read.
    static std::shared_ptr<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file);
};

}  // namespace Tavrel::Platform
