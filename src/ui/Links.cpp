/*
 * Resolves the day, the store, change events and the greeting for the toolkit, trying a connected
 * function first, then the running App (Companion for the greeting), then a plain default. The
 * hooks are static, so the whole process shares them, and they are looked up again on each call:
 * connecting or clearing one takes effect at the next call.
 */
#include "ui/Links.h"

#include "core/Clock.h"
#include "core/Db.h"
#include "core/SettingsV.h"
#include "app/App.h"
#include "ui/Companion.h"

namespace Tavrel::UI {

std::int32_t Links::AppToday() {
    if (Today) return Today();
    if (App::I()) return App::Today();
    return Core::Clock().Today();
}

std::int32_t Links::CalendarDay() {
    if (CalendarToday) return CalendarToday();
    if (App::I()) return App::Clock().CalendarDay(App::Now());
    Core::Clock clock;
    return clock.CalendarDay(clock.NowMs());
}

Core::Db* Links::Store() {
    if (Db) return Db();
    return App::I() ? &App::Db() : nullptr;
}

// With neither a hook nor an App the handler is dropped; it is not kept for an App that starts
// later.
void Links::Subscribe(std::function<void()> handler) {
    if (SubscribeChanged)
        SubscribeChanged(std::move(handler));
    else if (App::I())
        App::AddChanged(std::move(handler));
}

void Links::GreetUser(bool firstOfSession) {
    if (Greet)
        Greet(firstOfSession);
    else
        Companion::Greet(firstOfSession);
}

bool Links::VessaEnabled() {
    Core::Db* db = Store();
    return db ? db->Settings().VessaEnabled() : true;
}

// A hook added to the class must be cleared here too, or it carries over from one test to the
// next.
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
