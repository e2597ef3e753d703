#include "core/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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
    if (!std::isfinite(d)) {
        sb += "null";
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9e15) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(d));
        sb.append(buf, r.ptr);
        return;
    }
    std::string s = General(d, 15);
    double back = 0;
    std::from_chars(s.data(), s.data() + s.size(), back);
    sb += back == d ? s : General(d, 17);
}

}  // namespace Tavrel::Core
