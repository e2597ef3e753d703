#!/usr/bin/env python3
# The general category of every code point for QuillCategories (src/quillset), from UnicodeData.txt.
#   python3 scripts/ucd/categories.py /usr/share/unicode QuillCategoryTable.cpp
import ucd

# Same order as QuillCategory in QuillCategories.h; the generated file asserts it.
CATEGORIES = ["Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps",
              "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co"]
BLOCK = 256


def main():
    folder, out = ucd.arguments("categories.py")
    cats = [0] * ucd.LIMIT  # unassigned code points stay Cn (0)
    for first, last, fields in ucd.unicode_data(folder):
        cat = CATEGORIES.index(fields[2])
        for c in range(first, last + 1):
            cats[c] = cat
    index, blocks = ucd.two_stage(cats, BLOCK)

    lines = ucd.header("categories.py", folder, ["UnicodeData.txt"]) + [
        '#include "quillset/QuillCategories.h"',
        "",
        "#include <cstdint>",
        "",
        "namespace Quillset {",
        "",
    ]
    for i, name in enumerate(CATEGORIES):
        lines.append(f"static_assert(static_cast<int>(QuillCategory::{name}) == {i});")
    lines += ["", "namespace {", "", f"constexpr std::uint16_t kIndex[{len(index)}] = {{"]
    for i in range(0, len(index), 16):
        lines.append("    " + ", ".join(str(v) for v in index[i:i + 16]) + ",")
    lines += ["};", "", f"constexpr std::uint8_t kBlocks[{len(blocks)}][{BLOCK}] = {{"]
    for block in blocks:
        lines.append("    {")
        for i in range(0, BLOCK, 32):
            lines.append("        " + ", ".join(str(v) for v in block[i:i + 32]) + ",")
        lines.append("    },")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "QuillCategory QuillCategories::Of(char32_t cp) {",
        f"    if (cp >= 0x{ucd.LIMIT:X}) return QuillCategory::Cn;",
        f"    return static_cast<QuillCategory>(kBlocks[kIndex[cp / {BLOCK}]][cp % {BLOCK}]);",
        "}",
        "",
        "}  // namespace Quillset",
    ]
    ucd.write(out, lines)


main()
