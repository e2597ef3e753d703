// The formatters take any value without failing; Persian output never keeps an ASCII digit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "loc/Loc.h"

using Tavrel::Core::Loc;

namespace {

// Reads a value from the front of the input and advances past it. Copying the bytes avoids
// unaligned reads, and what the input can't fill stays zero.
template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T v{};
    const std::size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

// Looking at single bytes is enough: in UTF-8 the bytes of a Persian digit are all 0x80 or above.
void NoAsciiDigits(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kLangs[] = {"fa", "en", "ja", "de"};
    // Lang is shared by the whole process, so each run sets it again; a first byte of 6 gives 6 %
    // 4 = 2, "ja".
    Loc::Lang = kLangs[Take<std::uint8_t>(data, size) % 4];
    // Any bit pattern is possible, NaN and the infinities included.
    const auto v = Take<double>(data, size);
    const auto decimals = Take<std::int8_t>(data, size);
    const auto a = Take<std::int32_t>(data, size);
    const auto b = Take<std::int32_t>(data, size);
    const auto ms = Take<std::int64_t>(data, size);
    // The text is what remains after the 26 bytes of numbers, so it is empty for shorter inputs.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string num = Loc::Num(v, decimals);
    if (num.empty()) std::abort();
    if (Loc::Lang == "fa") {
        NoAsciiDigits(num);
        NoAsciiDigits(Loc::Date(a, true, true));
        NoAsciiDigits(Loc::Time(a));
    }
    Loc::Pct(v);
    Loc::Xp(ms, decimals < 0);
    Loc::Digits(text);
    Loc::DigitsOnly(text);
    Loc::Time(text);
    Loc::MonthKeyLabel(text);
    Loc::T(text, "n", v, text, ms, nullptr, text);
    Loc::RelativeDay(a, b);
    Loc::MonthLabel(a);
    Loc::MonthLabel(a, b);
    Loc::MonthName(a, b & 1);
    Loc::WeekdayName(a);
    // Widened before multiplying, since the product of two 32-bit values may not fit in 32 bits.
    Loc::Ago(ms, static_cast<std::int64_t>(a) * b);
    Loc::Duration(ms);
    std::vector<int> days;
    // Gives -8 to 8, so days outside a week occur too: byte 0xFF is -1 and stays -1.
    for (unsigned char c : text.substr(0, 10)) days.push_back(static_cast<signed char>(c) % 9);
    Loc::DaysText(days);
    return 0;
}
