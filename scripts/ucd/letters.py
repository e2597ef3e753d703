#!/usr/bin/env python3
# The UTF-16 code units that are letters or decimal digits (general categories Lu, Ll, Lt, Lm, Lo,
# Nd of the Basic Multilingual Plane) as C++, for the file-name rule of the store (src/core).
#   python3 scripts/ucd/letters.py /usr/share/unicode LetterTable.cpp
import ucd

WANTED = {"Lu", "Ll", "Lt", "Lm", "Lo", "Nd"}


def main():
    folder, out = ucd.arguments("letters.py")
    marks = bytearray(0x10000)
    for first, last, fields in ucd.unicode_data(folder):
        if first > 0xFFFF:
            break
        if fields[2] in WANTED:
            for u in range(first, min(last, 0xFFFF) + 1):
                marks[u] = 1

    ranges = []
    u = 0
    while u < 0x10000:
        if marks[u]:
            lo = u
            while u + 1 < 0x10000 and marks[u + 1]:
                u += 1
            ranges.append((lo, u))
        u += 1

    lines = ucd.header("letters.py", folder, ["UnicodeData.txt"]) + [
        '#include "core/LetterOrDigit.h"',
        "",
        "#include <algorithm>",
        "#include <array>",
        "",
        "namespace Tavrel::Core {",
        "",
        "namespace {",
        "struct Range {",
        "    char16_t lo, hi;",
        "};",
        f"constexpr std::array<Range, {len(ranges)}> kRanges = {{{{",
    ]
    lines += [f"    {{0x{lo:04X}, 0x{hi:04X}}}," for lo, hi in ranges]
    lines += [
        "}};",
        "}  // namespace",
        "",
        "bool IsLetterOrDigit(char16_t unit) {",
        "    auto it = std::upper_bound(kRanges.begin(), kRanges.end(), unit,",
        "                               [](char16_t u, const Range& r) { return u < r.lo; });",
        "    return it != kRanges.begin() && unit <= (it - 1)->hi;",
        "}",
        "",
        "}  // namespace Tavrel::Core",
    ]
    ucd.write(out, lines)


main()
