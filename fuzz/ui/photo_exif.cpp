// Any bytes as a picked photo's header: the orientation reader answers 1..8 and never reads
// outside the data, whatever offsets and counts the file claims.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/Photos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int o = Tavrel::UI::Photos::ExifOrientation(std::string_view(reinterpret_cast<const char*>(data), size));
    if (o < 1 || o > 8) __builtin_trap();
    return 0;
}
