#pragma once

#include <string>

#include "platform/Frame.h"
#include "platform/Presenter.h"
#include "platform/Rect.h"

namespace Tavrel::Platform {

// A presenter without a display: a screen of a chosen size whose frames are kept for reading
// back and saving as PNG files. Input comes from whoever feeds the scene (the test driver).
class Headless : public Presenter {
public:
    Headless(int width, int height);

    // The next Poll reports these to the scene.
    void SetSize(int width, int height);
    void SetSafeArea(const Rect& safe);
    void RequestQuit() { quit_ = true; }

    bool Poll(Scene& scene) override;
    void Show(const Frame& frame) override;

    // The frame shown last.
    const Frame& Last() const { return last_; }
    int Shown() const { return shown_; }
    bool Save(const std::string& path) const { return last_.SavePng(path); }

private:
    int width_;
    int height_;
    Rect safe_;
    bool customSafe_ = false;
    bool quit_ = false;
    Frame last_;
    int shown_ = 0;
};

}  // namespace Tavrel::Platform
