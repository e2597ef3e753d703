#pragma once

#include <cstdint>

#include "ui/View.h"

namespace Tavrel::UI {

// One day's progress, its task rows and its check-in; pushed for yesterday from the today screen,
// from the journal and from the statistics calendar.
class DayScreen : public View {
public:
    explicit DayScreen(std::int32_t day) : day_(day) {}

    void Build(Platform::Object* body) override;
    std::int32_t Day() const { return day_; }

private:
    std::int32_t day_;
};

}  // namespace Tavrel::UI
