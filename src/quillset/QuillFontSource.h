#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FontAsset.h"

namespace Quillset {

using QuillBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
using QuillBytesProvider = std::function<QuillBytes()>;

// Where the font-file bytes of each font asset can be had, for reading its joining rules.
class QuillFontSource {
public:
    // The registered provider's bytes when it gives some; otherwise the bytes the asset was made
    // from, else the baked bytes of the font it was named after. Null when there are none.
    static QuillBytes BytesFor(const Tavrel::Platform::FontAsset* asset);
    // Ignored when either is missing.
    static void Remember(const Tavrel::Platform::FontAsset* asset, QuillBytesProvider provider);
    static void Clear();
};

}  // namespace Quillset
