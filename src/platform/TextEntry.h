#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PromptHost.h"

namespace Tavrel::Platform {

// The editing behind the window's text prompt: starts from the request's text, takes typed text
// the way the request allows (digits only for numbers, one line unless multiline, at most
// MaxLength UTF-16 units) and answers once, on confirm or cancel.
class TextEntry {
public:
    using Done = std::function<void(std::optional<std::string>)>;
    TextEntry(PromptRequest request, Done done);

    const PromptRequest& Request() const { return request_; }
    const std::string& Value() const { return value_; }
    // What the entry shows: the value, with every character hidden for a password.
    std::string Shown() const;
    bool Open() const { return open_; }

    // UTF-8 text from the keyboard or the clipboard; what the request does not allow is dropped.
    void Type(std::string_view text);
    void Backspace();
    void NewLine();
    void Confirm();
    void Cancel();

private:
    void Finish(std::optional<std::string> answer);
    PromptRequest request_;
    Done done_;
    std::string value_;
    bool open_ = true;
};

}  // namespace Tavrel::Platform
