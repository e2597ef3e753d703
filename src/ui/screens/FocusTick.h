#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace Tavrel::UI {

class FocusRunScreen;

// The run screen's clock: four times a second it shows the time left, grows the building and
// fills the bar, and finishes the session when nothing is left. In strict mode it fails the
// session when the app comes back after more than the grace time away.
class FocusTick : public Platform::Component {
public:
    static constexpr double Every = 0.25;
    static constexpr std::int64_t GraceMs = 15000;

    FocusRunScreen* Screen = nullptr;
    Platform::Label* Left = nullptr;
    Platform::Image* Fill = nullptr;
    Platform::Image* Bar = nullptr;

    // "mm:ss" of what is left, the minutes at least two digits, in the language's digits.
    static std::string Clock(std::int64_t leftMs);

protected:
    void Update() override;
    void OnPause() override;
    void OnResume() override;

private:
    double next_ = 0;
    std::int64_t awayAt_ = 0;
};

}  // namespace Tavrel::UI
