#include "core/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Tavrel::Core {

std::optional<double> JsonNumber::ParseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Only digits, signs, points and exponents: the C library would also take "inf", "nan" and hex.
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    double v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (end != last) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        auto e = text.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        if (!tiny) return std::nullopt;
        return text[0] == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<double> JsonNumber::ParseLoose(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    return ParseDouble(text);
}

std::optional<long long> JsonNumber::ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::string JsonNumber::General(double d, int digits) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, digits);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

void JsonNumber::WriteDouble(std::string& sb, double d) {
    char buf[kDoubleRoom];
    sb.append(buf, WriteDouble(buf, d));
}

char* JsonNumber::WriteDouble(char* out, double d) {
    if (!std::isfinite(d)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    if (d == std::floor(d) && std::fabs(d) < 9e15) return std::to_chars(out, out + kDoubleRoom, static_cast<std::int64_t>(d)).ptr;
    // The shortest digits that read back are what 15 digits give whenever there are at most 15
    // of them (rounding to 15 digits moves less than half a unit of the 15th); only the form is
    // left to choose, by the general format's rule. Subnormals carry fewer digits than that and
    // take the long way.
    char sci[kDoubleRoom];
    char* sciEnd = std::to_chars(sci, sci + kDoubleRoom, d, std::chars_format::scientific).ptr;
    char digits[20];
    int count = 0;
    const char* c = sci;
    if (*c == '-') ++c;
    for (; *c != 'e'; ++c)
        if (*c != '.') digits[count++] = *c;
    int exponent = 0;
    std::from_chars(c + (c[1] == '+' ? 2 : 1), sciEnd, exponent);
    char* end = out;
    if (count <= 15 && std::fabs(d) >= std::numeric_limits<double>::min()) {
        if (exponent < -4 || exponent >= 15) {
            for (const char* q = sci; q < sciEnd; ++q) *end++ = *q == 'e' ? 'E' : *q;
            return end;
        }
        if (d < 0) *end++ = '-';
        if (exponent < 0) {  // below 1: "0." and the zeros before the first digit
            *end++ = '0';
            *end++ = '.';
            for (int z = -1; z > exponent; --z) *end++ = '0';
            std::memcpy(end, digits, static_cast<std::size_t>(count));
            return end + count;
        }
        // Not whole (those are written above), so there are digits after the point.
        std::memcpy(end, digits, static_cast<std::size_t>(exponent + 1));
        end += exponent + 1;
        *end++ = '.';
        std::memcpy(end, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        return end + (count - exponent - 1);
    }
    end = std::to_chars(out, out + kDoubleRoom, d, std::chars_format::general, 15).ptr;
    double back = 0;
    std::from_chars(out, end, back);
    if (back != d) end = std::to_chars(out, out + kDoubleRoom, d, std::chars_format::general, 17).ptr;
    for (char* c = out; c < end; ++c)
        if (*c == 'e') *c = 'E';
    return end;
}

}  // namespace Tavrel::Core
