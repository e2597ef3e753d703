/*
 * Draws the activity log as one card with a row per entry, newest data read from the store on each
 * build. An entry's type drives the row: it picks the icon and colour through LookOf and the title
 * through a text key, while the entry's data adds the detail and the experience gained. IconFor
 * and ColorFor expose the same lookup, so a caller gets the look the list uses.
 */
#include "ui/screens/LogScreen.h"

#include <string>

#include "app/App.h"
#include "core/J.h"
#include "core/LogEntry.h"
#include "core/Store.h"
#include "loc/Loc.h"
#include "loc/Text.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using Core::J;
using Core::Loc;
using Platform::Object;

namespace {

struct Look {
    std::string_view Icon;
    Platform::Color Color;
};

// The first match wins, so a narrower prefix has to stand above a wider one: "task.done" gets the
// check mark, any other "task." type falls to the line below it. An unlisted type ends at the
// sparkles.
Look LookOf(std::string_view t) {
    if (t.starts_with("task.done")) return {"circle-check", Theme::Ok};
    if (t.starts_with("task.")) return {"list-checks", Theme::Accent};
    if (t.starts_with("vessa.")) return {"shield-check", Theme::Sky};
    if (t.starts_with("notif.")) return {"bell", Theme::Gold};
    if (t.starts_with("goal.")) return {"target", Theme::Accent};
    if (t.starts_with("reward") || t.starts_with("chest")) return {"gift", Theme::Accent};
    if (t == "badge" || t == "level.up") return {"medal", Theme::Violet};
    if (t.starts_with("day.")) return {"star", Theme::Violet};
    if (t.starts_with("account") || t == "sync") return {"cloud", Theme::Accent};
    return {"sparkles", Theme::Accent};
}

}  // namespace

std::string LogScreen::IconFor(std::string_view type) { return std::string(LookOf(type).Icon); }
Platform::Color LogScreen::ColorFor(std::string_view type) { return LookOf(type).Color; }

void LogScreen::Build(Object* body) {
    Header(body, Loc::T("log.title"), true);
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;
    std::vector<Core::LogEntry> entries = App::Store().RecentLogs(
        300, [](const Core::LogEntry& e) { return e.Type != "app.open" && e.Type != "settings.edit"; });
    Object* card = &UIX::Card(column, 12, 2)->Owner();
    if (entries.empty()) {
        UIX::Empty(card, Loc::T("log.empty"), "history");
        return;
    }
    for (const Core::LogEntry& e : entries) {
        std::string key = "logt." + e.Type;
        // A type that has no text of its own shows its raw name, so the row still has a title.
        std::string title = Core::Text::Has(key) ? Loc::T(key) : e.Type;
        std::string detail = J::Str(e.Data, "title");
        std::string outcome = e.Type == "notif.fired" ? J::Str(e.Data, "outcome") : std::string();
        // The separator goes in only when a detail is already there, so an outcome without a title
        // stands alone.
        if (!outcome.empty()) detail += (detail.empty() ? "" : std::string(Loc::Sep())) + outcome;
        if (!detail.empty()) title += ": " + detail;
        std::string subtitle = Loc::DateTime(e.At, App::Clock());
        std::int64_t xp = J::Long(e.Data, "xp");
        // Only an amount of 0 is left out; a negative one is still shown.
        if (xp != 0) subtitle += std::string(Loc::Sep()) + Loc::Xp(xp, true);
        Look look = LookOf(e.Type);
        UIX::ListRow(card, look.Icon, look.Color, title, subtitle, {}, {}, false)->Owner().SetName("Entry");
    }
}

}  // namespace Tavrel::UI
