#!/usr/bin/env python3
# The Arabic presentation forms for QuillJoining (src/quillset), from the <isolated>, <final>,
# <initial> and <medial> compatibility mappings of UnicodeData.txt in the blocks Arabic Presentation
# Forms-A and -B: each letter with its four forms (0 where there is none), and the lam-alef
# ligatures (the one ligature the script requires; lam with other letters is optional and left to
# the font). The letters whose isolated form lies in Forms-B come first, then the others, each part
# in the order of the isolated forms, which is the order the font joiner walks them in.
#   python3 scripts/ucd/forms.py /usr/share/unicode QuillPresentationTable.h
import ucd

TAGS = ["<isolated>", "<final>", "<initial>", "<medial>"]  # indexed by QuillForm
LAM = 0x0644


def presentation(cp):
    return 0xFB50 <= cp <= 0xFDFF or 0xFE70 <= cp <= 0xFEFF


def main():
    folder, out = ucd.arguments("forms.py")
    letters, ligatures, names = {}, {}, {}
    for first, last, fields in ucd.unicode_data(folder):
        if first == last:
            names[first] = fields[1]
        if first != last or not presentation(first):
            continue
        for form, tag in enumerate(TAGS):
            if not fields[5].startswith(tag + " "):
                continue
            parts = [int(h, 16) for h in fields[5][len(tag) + 1:].split()]
            if len(parts) == 1:
                letters.setdefault(parts[0], [0, 0, 0, 0])[form] = first
            elif len(parts) == 2 and parts[0] == LAM and form in (0, 1):
                ligatures.setdefault(parts[1], [0, 0])[form] = first

    def alef(c):
        return names.get(c) == "ARABIC LETTER ALEF" or names.get(c, "").startswith("ARABIC LETTER ALEF WITH ")

    ligatures = {a: forms for a, forms in ligatures.items() if alef(a) and all(forms)}

    def order(letter):
        isolated = letters[letter][0] or min(f for f in letters[letter] if f)
        return (not 0xFE70 <= isolated <= 0xFEFF, isolated)

    lines = ucd.header("forms.py", folder, ["UnicodeData.txt"]) + [
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace Quillset::Ucd {",
        "",
        "struct LetterForms {",
        "    char16_t letter;",
        "    std::array<char16_t, 4> forms;  // isolated, final, initial, medial",
        "};",
        "",
        f"inline constexpr LetterForms kPresentation[{len(letters)}] = {{",
    ]
    for letter in sorted(letters, key=order):
        forms = ", ".join(f"0x{f:04X}" for f in letters[letter])
        lines.append(f"    {{0x{letter:04X}, {{{forms}}}}},")
    lines += [
        "};",
        "",
        "// Lam followed by an alef: the ligature's isolated and final forms.",
        f"inline constexpr LetterForms kLamAlef[{len(ligatures)}] = {{",
    ]
    for alef in sorted(ligatures):
        iso, fin = ligatures[alef]
        lines.append(f"    {{0x{alef:04X}, {{0x{iso:04X}, 0x{fin:04X}, 0x0000, 0x0000}}}},")
    lines += ["};", "", "}  // namespace Quillset::Ucd"]
    ucd.write(out, lines)


main()
