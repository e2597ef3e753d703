#pragma once

#include <string>
#include <string_view>

namespace Quillset {

// The text component speaks UTF-8, the library UTF-16. Ill-formed input becomes U+FFFD; nothing throws.
class QuillUtf8 {
public:
    static std::u16string To16(std::string_view text);
    static std::string To8(std::u16string_view text);
};

}  // namespace Quillset
