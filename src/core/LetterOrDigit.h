#pragma once

namespace Tavrel::Core {

// True for a UTF-16 unit whose general category is a letter (Lu, Ll, Lt, Lm, Lo) or a decimal
// digit (Nd); surrogates are never letters. The table is generated from the Unicode data.
bool IsLetterOrDigit(char16_t unit);

}  // namespace Tavrel::Core
