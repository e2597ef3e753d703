// Day keys, times, wire records, the Jalali calendar and the clock's arithmetic on arbitrary input:
// no crash, no undefined behaviour, and what is accepted reads back as itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/ArgumentOutOfRange.h"
#include "core/Cal.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Doc.h"
#include "core/FixedTimeZone.h"
#include "core/Ids.h"
#include "core/Jalali.h"
#include "core/Json.h"
#include "core/Kinds.h"

using namespace Tavrel::Core;

namespace {
// Takes the next bytes off the front of the input and moves data and size past them. A value that
// runs past the end keeps zeros in its missing bytes, and once nothing is left each call returns
// zero, so short inputs need no check of their own.
template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T v{};
    std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

// Aborts instead of using assert, so a broken rule also ends the run in a build with NDEBUG.
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    std::int32_t day = Days::Parse(text);
    // Compared with the input itself, not with a second parse, so an accepted text must already be
    // in the one form Key writes.
    if (Days::IsValid(day)) Check(Days::Key(day) == text);
    std::int32_t minutes = Days::ParseTime(text);
    Check(minutes >= -1 && minutes < 1440);
    // Times are compared as numbers, so more than one spelling of the same minute may be accepted.
    if (minutes >= 0) Check(Days::ParseTime(Days::FormatTime(minutes)) == minutes);
    if (Ids::IsValid(text)) Check(!text.empty() && text.size() <= Ids::MaxLength);

    if (MapPtr wire = Json::TryParse(text).IsMap() ? Json::TryParse(text).AsMap() : nullptr) {
        if (DocPtr doc = Doc::FromWire(wire)) {
            Check(Kinds::IsKnown(doc->Kind) && Ids::IsValid(doc->Id) && doc->Data);
            DocPtr back = Doc::FromWire(doc->Copy()->ToWire());
            Check(back && back->Id == doc->Id && back->UpdatedAt == doc->UpdatedAt);
        }
    }

    // The numbers come from the same bytes as the text, through copies of pointer and size; they
    // use the first 20 bytes.
    const std::uint8_t* p = data;
    std::size_t n = size;
    auto a = Take<std::int32_t>(p, n);
    auto b = Take<std::int32_t>(p, n);
    auto c = Take<std::int32_t>(p, n);
    auto t = Take<std::int64_t>(p, n);

    std::int32_t y, m, d;
    Days::ToCivil(a, y, m, d);
    // The day Invalid must come back as Invalid too.
    Check(Days::FromCivil(y, m, d) == (a == Days::Invalid ? Days::Invalid : a));
    (void)Days::FromCivil(a, b, c);
    (void)Days::DayOfWeek(a);
    (void)Days::FormatTime(a);

    // ArgumentOutOfRange is a permitted answer for a day outside the calendar; another exception
    // would leave the function and end the run. The separate try blocks let the later calls run
    // after a refusal.
    try {
        Jalali::FromDay(a, y, m, d);
        Check(Jalali::ToDay(y, m, d) == a);
    } catch (const ArgumentOutOfRange&) {
    }
    try {
        (void)Jalali::ToDay(a, b, c);
    } catch (const ArgumentOutOfRange&) {
    }
    try {
        (void)Cal::MonthKey(a, (b & 1) != 0);
        (void)Cal::MonthStart(a, (b & 1) != 0);
    } catch (const ArgumentOutOfRange&) {
    }
    y = a;
    m = b;
    Cal::AddMonths(y, m, c);

    // The remainder keeps the sign of b, so the offset lies between -2879 and 2879.
    Clock clock(std::make_shared<FixedTimeZone>(b % (24 * 60 * 2)), 4, [t] { return t; });
    clock.DayStartHour = c;
    (void)clock.Today();
    (void)clock.CalendarDay(t);
    std::int32_t minute = clock.MinuteOfDay(t);
    // Must hold for a negative t as well, where a plain remainder would fall below zero.
    Check(minute >= 0 && minute < 1440);
    (void)clock.UtcOf(a, b);
    (void)clock.UtcOfLogical(a, b);
    (void)clock.StartOf(a);
    (void)Clock::FloorDiv(t, static_cast<std::int64_t>(a) * c);
    return 0;
}
