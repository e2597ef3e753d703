/*
 * Converts Persian calendar dates to and from day numbers by way of Julian day numbers and the
 * Gregorian calendar. JalCal finds the March day on which a Jalali year begins; J2D adds month and
 * day to it, and D2J counts from it in either direction. FromDay and ToDay shift by JdnEpoch
 * around those two. A year outside the break table throws wherever the table is consulted.
 */
#include "core/Jalali.h"

#include <algorithm>
#include <string>

#include "core/ArgumentOutOfRange.h"
#include "core/Days.h"

namespace Tavrel::Core {

// Division and remainder truncate toward zero here, as the break-table algorithm is written.
namespace {
constexpr std::int64_t kJdnBound = std::int64_t{1} << 40;

void CheckYear(std::int64_t jy) {
    if (jy < Jalali::Breaks.front() || jy >= Jalali::Breaks.back())
        throw ArgumentOutOfRange("jy", "Jalali year out of range: " + std::to_string(jy));
}

// The break years around jy: the last break at or before it, the length of its cycle, and the
// Jalali leap days counted up to that break.
struct Cycle {
    std::int64_t start = Jalali::Breaks[0];
    std::int64_t jump = 0;
    std::int64_t leapDays = -14;
};

Cycle FindCycle(std::int64_t jy) {
    CheckYear(jy);
    Cycle c;
    for (std::size_t i = 1; i < Jalali::Breaks.size(); ++i) {
        std::int64_t next = Jalali::Breaks[i];
        // Set before the test, so that on leaving the loop jump is the length of the cycle holding
        // jy, while leapDays covers finished cycles only. A finished cycle of 70 years adds 2 * 8
        // + 1 = 17.
        c.jump = next - c.start;
        if (jy < next) break;
        c.leapDays += c.jump / 33 * 8 + c.jump % 33 / 4;
        c.start = next;
    }
    return c;
}

std::int32_t LeapOf(const Cycle& c, std::int64_t jy) {
    std::int64_t n = jy - c.start;
    // The last years of a cycle are renumbered so that the break year after them is leap. 1209 is
    // year 28 of a 29-year cycle: it moves to 32, gives -1 and so 4. Unmoved it would give 0, leap
    // right before the leap year 1210.
    if (c.jump - n < 6) n = n - c.jump + (c.jump + 4) / 33 * 33;
    std::int64_t leap = ((n + 1) % 33 - 1) % 4;
    return static_cast<std::int32_t>(leap == -1 ? 4 : leap);
}
}  // namespace

Jalali::YearInfo Jalali::JalCal(std::int64_t jy, bool withoutLeap) {
    Cycle c = FindCycle(jy);
    std::int64_t gy = jy + 621;
    std::int64_t n = jy - c.start;
    std::int64_t leapJ = c.leapDays + n / 33 * 8 + (n % 33 + 3) / 4;
    // Year 65 of a 70-year cycle is leap, but the term above counts its day only from year 67 on,
    // so year 66 needs it added.
    if (c.jump % 33 == 4 && c.jump - n == 4) leapJ += 1;
    std::int64_t leapG = gy / 4 - (gy / 100 + 1) * 3 / 4 - 150;

    YearInfo info;
    info.Gy = static_cast<std::int32_t>(gy);
    info.March = static_cast<std::int32_t>(20 + leapJ - leapG);
    if (!withoutLeap) info.Leap = LeapOf(c, jy);
    return info;
}

std::int32_t Jalali::JalCalLeap(std::int64_t jy) { return LeapOf(FindCycle(jy), jy); }

bool Jalali::IsLeap(std::int32_t jy) { return JalCalLeap(jy) == 0; }

std::int32_t Jalali::MonthLength(std::int32_t jy, std::int32_t jm) {
    if (jm < 7) return 31;
    if (jm <= 11) return 30;
    return IsLeap(jy) ? 30 : 29;
}

std::int64_t Jalali::G2D(std::int32_t gy, std::int32_t gm, std::int32_t gd) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the year's end.
    std::int64_t y = static_cast<std::int64_t>(gy) + (static_cast<std::int64_t>(gm) - 8) / 6;
    return (y + 100100) * 1461 / 4 + (153 * ((static_cast<std::int64_t>(gm) + 9) % 12) + 2) / 5 + gd -
           (y + 100100) / 100 * 3 / 4 - 34839656;
}

void Jalali::D2G(std::int64_t jdn, std::int64_t& gy, std::int32_t& gm, std::int32_t& gd) {
    jdn = std::clamp(jdn, -kJdnBound, kJdnBound);
    std::int64_t j = 4 * jdn + (4 * jdn + 183187720) / 146097 * 3 / 4 * 4 + 139357723;
    std::int64_t i = j % 1461 / 4 * 5 + 308;
    gd = static_cast<std::int32_t>(i % 153 / 5 + 1);
    gm = static_cast<std::int32_t>(i / 153 % 12 + 1);
    gy = j / 1461 - 100100 + (8 - gm) / 6;
}

std::int64_t Jalali::J2D(std::int32_t jy, std::int32_t jm, std::int32_t jd) {
    YearInfo info = JalCal(jy, true);
    std::int64_t m = jm;
    return G2D(info.Gy, 3, info.March) + (m - 1) * 31 - m / 7 * (m - 7) + jd - 1;
}

void Jalali::D2J(std::int64_t jdn, std::int32_t& jy, std::int32_t& jm, std::int32_t& jd) {
    std::int64_t gy;
    std::int32_t gm, gd;
    D2G(jdn, gy, gm, gd);
    YearInfo info = JalCal(gy - 621, false);  // throws before any narrowing of a far-out year
    std::int32_t y = info.Gy - 621;
    std::int64_t k = jdn - G2D(info.Gy, 3, info.March);
    if (k >= 0) {
        if (k <= 185) {
            jy = y;
            jm = static_cast<std::int32_t>(1 + k / 31);
            jd = static_cast<std::int32_t>(k % 31 + 1);
            return;
        }
        k -= 186;
    } else {
        y -= 1;
        k += 179;
        // Leap 1 means the year before had a 30-day last month: k = -1 then becomes 179, its day
        // 30, instead of 178, day 29.
        if (info.Leap == 1) k += 1;
    }
    jy = y;
    jm = static_cast<std::int32_t>(7 + k / 30);
    jd = static_cast<std::int32_t>(k % 30 + 1);
}

void Jalali::FromDay(std::int32_t day, std::int32_t& jy, std::int32_t& jm, std::int32_t& jd) {
    D2J(static_cast<std::int64_t>(day) + JdnEpoch, jy, jm, jd);
}

std::int32_t Jalali::ToDay(std::int32_t jy, std::int32_t jm, std::int32_t jd) {
    return Days::Narrow(J2D(jy, jm, jd) - JdnEpoch);
}

std::int32_t Jalali::FirstDay() {
    static const std::int32_t first = ToDay(Breaks.front(), 1, 1);
    return first;
}

std::int32_t Jalali::LastDay() {
    static const std::int32_t last = Days::FromCivil(Breaks.back() + 621, 1, 1) - 1;
    return last;
}

bool Jalali::Reaches(std::int32_t day) { return day >= FirstDay() && day <= LastDay(); }

}  // namespace Tavrel::Core
