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
    function = [
        "QuillCategory QuillCategories::Of(char32_t cp) {",
        f"    if (cp >= 0x{ucd.LIMIT:X}) return QuillCategory::Cn;",
        f"    return static_cast<QuillCategory>(kBlocks[kIndex[cp / {BLOCK}]][cp % {BLOCK}]);",
        "}",
    ]
    lines = ucd.table_source("categories.py", folder, ["UnicodeData.txt"], "quillset/QuillCategories.h",
                             "QuillCategory", CATEGORIES, cats, BLOCK, function)
    ucd.write(out, lines)


main()
