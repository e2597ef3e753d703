#pragma once

#include <filesystem>
#include <string_view>

#include "platform/FontFile.h"
#include "quillset/QuillFontBytesTable.h"

namespace Quillset {

// The baked font-bytes table of the app's resources, loaded once, and the bytes per font.
class QuillFontBytes {
public:
    static constexpr std::string_view ResourcePath = "QuillMeshFontBytes";
    // The resource folder the table is looked for in (the host's resource root); changing it
    // forgets what was loaded.
    static void SetFolder(std::filesystem::path folder);
    // The table, or null when it is not there.
    static const QuillFontBytesTable* Table();
    // Cached per font, misses too.
    static QuillBytes For(const Tavrel::Platform::FontFile& font);
    static QuillBytes ForName(std::string_view name);
    static void Clear();
    static void ResetStaticState() { Clear(); }
};

}  // namespace Quillset
