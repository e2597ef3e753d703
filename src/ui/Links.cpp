#include "ui/Links.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/SettingsV.h"

namespace Tavrel::UI {

std::int32_t Links::AppToday() { return Today ? Today() : Core::Clock().Today(); }

std::int32_t Links::CalendarDay() {
    if (CalendarToday) return CalendarToday();
    Core::Clock clock;
    return clock.CalendarDay(clock.NowMs());
}

bool Links::VessaEnabled() {
    Core::Db* db = Store();
    return db ? db->Settings().VessaEnabled() : true;
}

void Links::Reset() {
    Today = nullptr;
    CalendarToday = nullptr;
    Db = nullptr;
    SubscribeChanged = nullptr;
    Greet = nullptr;
    MoveTaskToBack = nullptr;
    MakeScreen = nullptr;
    OpenTask = nullptr;
}

}  // namespace Tavrel::UI
