// Any bytes as a picked photo: decoding, turning upright and shrinking either refuse them or give
// an opaque picture within the asked side; they must not crash, leak or allocate past the bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/Photos.h"

using Tavrel::UI::Photos;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int maxSide : {64, 7}) {
        auto image = Photos::Decode(bytes, maxSide, true);
        if (!image) continue;
        if (image->Width() > maxSide || image->Height() > maxSide) __builtin_trap();
        if (image->Bytes().size() != static_cast<std::size_t>(image->Width()) * image->Height() * 4) __builtin_trap();
    }
    return 0;
}
