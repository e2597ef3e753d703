#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrel::Core {

// Culture-invariant number texts shared by the JSON reader and writer and the tolerant getters.
class JsonNumber {
public:
    // The whole text as a double (sign, digits, point, exponent); nothing else is accepted.
    // Values too small for a double read as zero; values too large are not numbers.
    static std::optional<double> ParseDouble(std::string_view text);
    // As ParseDouble, but surrounding white space and a leading '+' are allowed.
    static std::optional<double> ParseLoose(std::string_view text);
    // Optional sign and digits, nothing else; none when out of the 64-bit range.
    static std::optional<long long> ParseInteger(std::string_view text);
    // General format with the given significant digits: positional unless the exponent is below
    // -4 or at least the digit count, then mantissa, 'E', sign and two or more exponent digits.
    static std::string General(double d, int digits);
    // The writer's form: null for NaN and infinities, whole numbers below 9e15 as integers,
    // else 15 digits when they read back exactly, else 17.
    static void WriteDouble(std::string& sb, double d);
    // The same form written at `out`, which has kDoubleRoom bytes; returns the end.
    static constexpr std::size_t kDoubleRoom = 32;
    static char* WriteDouble(char* out, double d);
};

}  // namespace Tavrel::Core
