#pragma once

#include <cstdint>

namespace Quillset {

// Contextual form of an Arabic-script letter; the value indexes a letter's four forms.
enum class QuillForm : int32_t { Isolated = 0, Final = 1, Initial = 2, Medial = 3 };

}  // namespace Quillset
