// Any bytes as a picture from the service: the decoder either refuses them or gives a texture
// within its limits; it must not crash, hang, leak or allocate for a size it was not allowed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Decoder.h"

using namespace Tavrel::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr Decoder::Limits limits{1u << 16, 256};
    auto texture = Decoder::Decode(bytes, limits);
    if (texture && (texture->Width() > limits.MaxSide || texture->Height() > limits.MaxSide ||
                    texture->Bytes().size() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4))
        __builtin_trap();
    if (texture && !Decoder::Fits(bytes, limits)) __builtin_trap();
    return 0;
}
