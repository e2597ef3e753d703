#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Tavrel::Platform {

// What a text prompt asks: the texts shown and how the entry behaves.
struct PromptRequest {
    std::string Title, Text, Hint, Ok, Cancel;
    bool Multiline = false, Number = false, Password = false, RightToLeft = false;
    int MaxLength = 0;  // 0 or less: no limit
};

// Something that can show a text entry to the user (the desktop window). done runs once with the
// confirmed text, or with none when the user cancelled.
class PromptHost {
public:
    virtual ~PromptHost() = default;
    virtual void Begin(const PromptRequest& request, std::function<void(std::optional<std::string>)> done) = 0;
};

}  // namespace Tavrel::Platform
