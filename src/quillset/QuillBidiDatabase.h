#pragma once

#include "quillset/QuillBidi.h"

namespace Quillset {

// The Bidi_Class the Unicode Character Database gives each unit of the Basic Multilingual Plane,
// unassigned ones the default of their block. The standard library has no such data, so the table
// is generated at build time (scripts/ucd/bidi.py). The explicit embedding, override and isolate
// types have no QuillBidiClass and come out as BN, as the library treats them. QuillBidi takes its
// classes from here only where it follows the database.
class QuillBidiDatabase {
public:
    static QuillBidiClass Of(char16_t unit);
};

}  // namespace Quillset
