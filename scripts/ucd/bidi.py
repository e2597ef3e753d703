#!/usr/bin/env python3
# The Bidi_Class of every unit of the Basic Multilingual Plane for QuillBidiDatabase (src/quillset),
# from extracted/DerivedBidiClass.txt, whose @missing lines give unassigned code points the default
# of their block. QuillBidiClass has no values for the explicit embedding, override and isolate
# types; the library treats their characters as BN, and so does this table.
#   python3 scripts/ucd/bidi.py /usr/share/unicode QuillBidiDatabase.cpp
import ucd

# Same order and values as QuillBidiClass in QuillBidi.h; the generated file asserts it.
CLASSES = ["L", "R", "AL", "EN", "ES", "ET", "AN", "CS", "NSM", "BN", "B", "S", "WS", "ON"]
EXPLICIT = {"LRE", "RLE", "LRO", "RLO", "PDF", "LRI", "RLI", "FSI", "PDI"}
# The long names the @missing lines use.
ALIASES = {"Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL", "European_Terminator": "ET",
           "Boundary_Neutral": "BN", "European_Number": "EN", "Arabic_Number": "AN", "Other_Neutral": "ON"}
BLOCK = 128
SOURCE = "extracted/DerivedBidiClass.txt"


def main():
    folder, out = ucd.arguments("bidi.py")
    values = ucd.property_file(folder, SOURCE, ALIASES)[:0x10000]
    classes = []
    for c, value in enumerate(values):
        value = "BN" if value in EXPLICIT else (value or "L")  # the file's own default is L
        classes.append(CLASSES.index(value))
    function = [
        "QuillBidiClass QuillBidiDatabase::Of(char16_t unit) {",
        f"    return static_cast<QuillBidiClass>(kBlocks[kIndex[unit / {BLOCK}]][unit % {BLOCK}]);",
        "}",
    ]
    lines = ucd.table_source("bidi.py", folder, [SOURCE], "quillset/QuillBidiDatabase.h", "QuillBidiClass", CLASSES,
                             classes, BLOCK, function)
    ucd.write(out, lines)


main()
