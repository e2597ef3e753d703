#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Label.h"

namespace Tavrel::UI {

// Counts the hours, minutes and seconds of the current day of a streak on its label, twice a
// second; the whole days are shown beside it.
class LiveClock : public Platform::Component {
public:
    std::int64_t Since = 0;  // Unix ms counted from; nothing is shown while 0 or less

    // HH:MM:SS of the elapsed milliseconds, the hours within the day, in the language's digits.
    static std::string Text(std::int64_t elapsedMs);

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Label* t_ = nullptr;
    double next_ = 0;
};

}  // namespace Tavrel::UI
