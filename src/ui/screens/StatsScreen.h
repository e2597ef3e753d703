#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Object.h"
#include "ui/View.h"

namespace Tavrel::Core {
struct MonthCompare;
}

namespace Tavrel::UI {

// Progress over time on one page: level and totals, this month against the last, streak and day
// counts, a month calendar coloured by each day's result and the per-task completion rates. Every
// number comes from the rules; the screen keeps only the calendar's month shift.
class StatsScreen : public View {
public:
    // The root of the "stats" tab keeps the tab bar; pushed over the More hub it is an ordinary
    // page with a way back.
    bool IsTabRoot() const override;
    void Build(Platform::Object* body) override;

    // The month grid of year y and month m of the language's calendar.
    static void Calendar(Platform::Object* parent, std::int32_t y, std::int32_t m);
    static void Legend(Platform::Object* parent, Platform::Color color, std::string_view text);

    // The change tile's parts: this month against last month's XP up to the same day.
    struct Change {
        double Fraction = 0;  // absolute
        bool Behind = false;
        std::string Text;  // "+12%" or "−12%"
    };
    static Change ChangeOf(std::int64_t thisXp, std::int64_t lastXpSameDay);
    // One bar per day of the longer month; labels under days 1, 6, 11, ...
    struct Bars {
        std::vector<double> Values, Ghost;
        std::vector<std::string> Labels;
    };
    static Bars BarsOf(const Core::MonthCompare& mc);

private:
    int _monthOffset = 0;
};

}  // namespace Tavrel::UI
