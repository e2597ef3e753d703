#pragma once

#include <memory>
#include <string>

#include "platform/Presenter.h"
#include "platform/PromptHost.h"

namespace Tavrel::Platform {

// A desktop window standing in for the phone's screen: the mouse acts as the touch, Escape as
// the back key, the wheel scrolls, minimising pauses and restoring resumes. Frames are paced to
// the display's refresh (or to 60 per second when it has none). A text prompt opens an entry over
// the frame that takes the keyboard until Enter (Ctrl+Enter when multiline) or Escape.
class Window : public Presenter, public PromptHost {
public:
    // None (with the reason in error) where there is no display.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error = nullptr);
    ~Window() override;

    bool Poll(Scene& scene) override;
    void Show(const Frame& frame) override;
    void Begin(const PromptRequest& request, std::function<void(std::optional<std::string>)> done) override;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tavrel::Platform
