/*
 * Evaluates one day against the database and settings and shows the result as cards. The evaluated
 * status fills the progress and task cards, while the perfect-day bonus and the check-in are
 * separate documents, looked up by ids built from the same day. The check-in card appears only
 * when such a document exists and is not deleted.
 */
#include "ui/screens/DayScreen.h"

#include <algorithm>
#include <string>

#include "app/App.h"
#include "core/CheckinV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "loc/Loc.h"
#include "rules/Progress.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/TaskRow.h"

namespace Tavrel::UI {

using Core::Loc;

void DayScreen::Build(Object* body) {
    if (!App::I()) return;  // nothing to read before the host runs
    Core::Db& db = App::Db();
    Core::DayStatus p = Core::Progress::Evaluate(db, day_, App::Settings());
    Header(body, Loc::RelativeDay(day_, App::Today()), true);
    Object* column = &Body(body, true, 12)->Owner();

    Platform::VerticalLayout* head = UIX::Card(column, 14, 8);
    head->Owner().SetName("Progress");
    UIX::Label(&head->Owner(), Loc::Date(day_, true, true), 16, Theme::Ink, true);
    // Skipped tasks leave the total: 5 due with 2 skipped and 2 done reads 2 of 3. The max stops
    // it from going below zero.
    std::int32_t total = std::max(0, p.Due - p.Skipped);
    UIX::Label(&head->Owner(), Loc::T("today.progress", "done", p.Done, "total", total), 13.5f, Theme::Muted);
    // An empty day has a total of 0 and gets an empty bar instead of a division by zero.
    UIX::Bar(&head->Owner(), total > 0 ? static_cast<double>(p.Done) / total : 0, p.AllDone() ? Theme::Ok : Theme::Accent,
             8);
    Core::DocPtr perfect = db.Get("bonus", Core::Ids::Bonus("perfect", Core::Days::Key(day_)));
    // A document marked deleted counts as absent, so the chip disappears with the bonus.
    if (perfect && !perfect->Deleted) UIX::Chip(&head->Owner(), Loc::T("cal.perfect"), Theme::Gold);
    if (p.Frozen) UIX::Chip(&head->Owner(), Loc::T("cal.freeze"), Theme::Sky);

    Platform::VerticalLayout* tasks = UIX::Card(column, 14, 4);
    tasks->Owner().SetName("Tasks");
    if (p.DueTasks.empty()) UIX::Empty(&tasks->Owner(), Loc::T("cal.empty"), "calendar");
    for (const auto& t : p.DueTasks) TaskRow::Build(&tasks->Owner(), t, day_);

    Core::DocPtr doc = db.Get("checkin", Core::Ids::Checkin(day_));
    if (doc && !doc->Deleted) {
        Core::CheckinV checkin(doc);
        Platform::VerticalLayout* card = UIX::Card(column, 14, 6);
        card->Owner().SetName("Checkin");
        UIX::CardHead(&card->Owner(), Loc::T("jr.title"), "smile", Theme::Gold);
        // A mood below 1 is shown with the text of mood 1, so the key stays within the numbered
        // moods.
        UIX::Label(&card->Owner(),
                   Loc::T("jr.mood") + ": " + Loc::T("mood." + std::to_string(std::max(1, checkin.Mood()))), 14,
                   Theme::Ink);
        if (!checkin.Note().empty()) UIX::Label(&card->Owner(), checkin.Note(), 14, Theme::Ink);
        if (!checkin.Gratitude().empty()) UIX::Label(&card->Owner(), checkin.Gratitude(), 13.5f, Theme::Muted);
    }
}

}  // namespace Tavrel::UI
