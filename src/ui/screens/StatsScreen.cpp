/*
 * Draws the statistics screen: level and totals, this month against the last, streaks and day
 * counts, a month calendar and a row per repeating task. Build computes everything anew from the
 * database on each drawing. The only state used between drawings is _monthOffset, which the
 * calendar arrows change before they call Redraw. ChangeOf and BarsOf turn the month comparison
 * into display values without touching the interface, and Calendar evaluates each day up to today
 * on its own. A tap on a day opens its DayScreen.
 */
#include "ui/screens/StatsScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/App.h"
#include "core/Cal.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/Ids.h"
#include "core/ScheduleKind.h"
#include "loc/Loc.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "rules/DayStatus.h"
#include "rules/Progress.h"
#include "rules/Rewards.h"
#include "rules/Stats.h"
#include "ui/Art.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/DayScreen.h"

namespace Tavrel::UI {

using Core::Loc;
using Platform::Color;
using Platform::Object;

namespace {

Object* Tile(Object* parent, std::string_view icon, Color color, std::string_view value, std::string_view label) {
    return &UIX::Stat(parent, icon, color, value, label)->Owner();
}

// A tile of a row whose tiles share the width equally.
void EqualTile(Object* row, std::string_view icon, Color color, std::string_view value, std::string_view label) {
    UIX::Size(Tile(row, icon, color, value, label), 0, -1, 1);
}

void OpenDay(std::int32_t day) {
    if (Shell* shell = Shell::I) shell->Push(std::make_unique<DayScreen>(day), true);
}

}  // namespace

StatsScreen::Change StatsScreen::ChangeOf(std::int64_t thisXp, std::int64_t lastXpSameDay) {
    std::int64_t diff = thisXp - lastXpSameDay;
    double change = lastXpSameDay > 0 ? static_cast<double>(diff) / static_cast<double>(lastXpSameDay)
                                      : (thisXp > 0 ? 1.0 : 0.0);
    Change c;
    c.Behind = diff < 0;
    c.Fraction = std::abs(change);
    c.Text = std::string(c.Behind ? "\u2212" : "+") + Loc::Pct(c.Fraction);
    return c;
}

// The longer month sets the length and the shorter one is filled with zeros, so both series and
// the labels stay aligned by day. A 28-day list against a 31-day one gives 31 entries, the last
// three zero on the short side. Every fifth day from the first is labelled, 1, 6, 11 and so on,
// and the rest get empty strings.
StatsScreen::Bars StatsScreen::BarsOf(const Core::MonthCompare& mc) {
    Bars b;
    std::size_t n = std::max(mc.DailyThis.size(), mc.DailyLast.size());
    for (std::size_t i = 0; i < n; ++i) {
        b.Values.push_back(i < mc.DailyThis.size() ? static_cast<double>(mc.DailyThis[i]) : 0.0);
        b.Ghost.push_back(i < mc.DailyLast.size() ? static_cast<double>(mc.DailyLast[i]) : 0.0);
        b.Labels.push_back(i % 5 == 0 ? Loc::DigitsOnly(std::to_string(i + 1)) : std::string());
    }
    return b;
}

void StatsScreen::Legend(Object* parent, Color color, std::string_view text) {
    Platform::HorizontalLayout* row = UIX::Row(parent, 5, std::nullopt, "Legend");
    Platform::Image* dot = UIX::Img(&row->Owner(), Art::Circle(), color, "Dot");
    UIX::Fixed(&dot->Owner(), 10, 10);
    UIX::Label(&row->Owner(), text, 11.5f, Theme::Muted, false, std::nullopt, false);
}

// True without a shell, on an empty stack, or when this screen is at its bottom. The empty test
// must come before front(), which is undefined on an empty stack. Build passes the opposite to
// Header, as a root has no screen beneath it to return to.
bool StatsScreen::IsTabRoot() const {
    return !Shell || Shell->Stack().empty() || Shell->Stack().front().get() == this;
}

void StatsScreen::Build(Object* body) {
    Header(body, Loc::T("stats.title"), !IsTabRoot());
    Object* column = &Body(body, true, 12)->Owner();
    if (!App::I()) return;  // a shell running without the host has nothing to count
    Core::Db& db = App::Db();
    Core::Clock& clock = App::Clock();
    Core::SettingsV settings = App::Settings();
    std::int32_t today = App::Today();

    // Level and lifetime totals.
    Core::Rewards::Totals totals = Core::Rewards::Compute(db);
    Object* level = &UIX::Card(column, 16, 10)->Owner();
    {
        Object* row = &UIX::Row(level, 12)->Owner();
        std::shared_ptr<Platform::Sprite> crown = Art::Fx("crown");
        // The crown picture may be missing; the icon then takes its place, and the lines below
        // give either one the same name and size.
        Platform::Image* img = crown ? UIX::Img(row, crown, Platform::Color::White(), "Crown")
                                     : UIX::Icon(row, "crown", 56, Theme::Gold);  // white would not show on the card
        img->Owner().SetName("Crown");
        img->PreserveAspect = true;
        UIX::Fixed(&img->Owner(), 56, 56);
        Object* texts = &UIX::Column(row, 2)->Owner();
        UIX::Size(texts, -1, -1, 1);
        UIX::Label(texts, Loc::T("levelN", "n", totals.Level), 24, Theme::Ink, true);
        UIX::Label(texts, Loc::T("stats.toNext", "n", Loc::Num(totals.NextLevelAt - totals.Xp)), 13, Theme::Muted);
    }
    UIX::Bar(level, totals.LevelFraction(), Theme::Gold, 10);
    {
        Object* grid = &UIX::Grid(level, {82, 72}, {6, 6}, 4)->Owner();
        Tile(grid, {}, Theme::Accent, Loc::Num(totals.Xp), Loc::T("stats.xp"));
        Tile(grid, {}, Theme::Gold, Loc::Num(totals.Coins()), Loc::T("stats.coins"));
        Tile(grid, {}, Theme::Violet, Loc::Num(totals.Gems), Loc::T("stats.gems"));
        Tile(grid, {}, Theme::Ok, Loc::Num(totals.Completions), Loc::T("stats.completions"));
    }

    // This month against the last one.
    Core::MonthCompare mc = Core::Stats::CompareMonths(db, clock, Loc::Jalali());
    Object* month = &UIX::Card(column, 16, 10)->Owner();
    UIX::CardHead(month, Loc::T("stats.month"), "chart-column", Theme::Accent);
    {
        Platform::HorizontalLayout* row = UIX::Row(month, 8, std::nullopt, "Tiles");
        // Equal heights too: a label that wraps in one tile does not leave the others short.
        row->ControlWidth = row->ExpandWidth = row->ControlHeight = row->ExpandHeight = true;
        Object* r = &row->Owner();
        EqualTile(r, "zap", Theme::Accent, Loc::Num(mc.ThisXp), Loc::T("stats.monthXp", "month", Loc::MonthKeyLabel(mc.ThisKey)));
        EqualTile(r, "history", Theme::Muted, Loc::Num(mc.LastXpSameDay), Loc::T("stats.sameDay"));
        // The comparison is with last month up to the same day, not with its full total, so an
        // unfinished month is not measured against a finished one.
        Change change = ChangeOf(mc.ThisXp, mc.LastXpSameDay);
        EqualTile(r, change.Behind ? "triangle-alert" : "rocket", change.Behind ? Theme::Warn : Theme::Ok, change.Text,
             Loc::T("stats.change"));
        // Level with last month (no experience in either, say) is neither ahead nor behind.
        std::int64_t diff = mc.ThisXp - mc.LastXpSameDay;
        // On equal experience the tile above still shows the rocket and a plus sign, since Behind
        // is false, but no sentence is added.
        if (diff != 0)
            UIX::Label(month, Loc::T(diff < 0 ? "stats.behind" : "stats.ahead"), 14, diff < 0 ? Theme::Warn : Theme::Ok,
                       true);
    }
    Bars bars = BarsOf(mc);
    // This month is drawn as the main bars and last month as the ghost series behind the same day
    // labels, matching the two legend colours below.
    UIX::Chart(month, bars.Values, bars.Labels, Theme::Accent, 110, bars.Ghost, Theme::TrackStrong);
    {
        Object* legend = &UIX::Row(month, 12)->Owner();
        Legend(legend, Theme::Accent, Loc::T("stats.legendThis"));
        Legend(legend, Theme::TrackStrong, Loc::T("stats.legendLast"));
        UIX::Flex(legend);
    }
    // The key is optional, so it is tested before it is read; without a month that earned
    // experience the line is left out.
    if (mc.BestMonthKey && !mc.BestMonthKey->empty() && mc.BestMonthXp > 0)
        UIX::Label(month,
                   Loc::T("stats.bestMonth", "month", Loc::MonthKeyLabel(*mc.BestMonthKey), "xp",
                          Loc::Xp(mc.BestMonthXp, false)),
                   12.5f, Theme::Muted);

    // Streaks and day counts, outside any card.
    {
        Core::Progress::History history = Core::Progress::Walk(db, clock);
        std::int32_t streak = Core::Progress::CurrentStreak(db, clock);
        std::int32_t minutes = Core::Stats::Snapshot(db, clock).TimerMinutes;
        Object* grid = &UIX::Grid(column, {186, 78}, {10, 10}, 2, "Counts")->Owner();
        Tile(grid, "flame", Theme::Gold, Loc::T("daysN", "n", streak), Loc::T("stats.currentStreak"));
        Tile(grid, "trophy", Theme::Gold, Loc::T("daysN", "n", history.Best), Loc::T("stats.bestStreak"));
        Tile(grid, "star", Theme::Accent, Loc::Num(history.PerfectDays), Loc::T("stats.perfectDays"));
        Tile(grid, "smile", Theme::Ok, Loc::Num(history.GoodDays), Loc::T("stats.goodDays"));
        Tile(grid, "shield", Theme::Sky, Loc::Num(history.FreezesAvailable()), Loc::T("stats.freezes"));
        // Dividing by 60.0 keeps the fraction that integer division would drop: 90 minutes are
        // shown as 1.5 hours.
        Tile(grid, "timer", Theme::Violet, Loc::Num(minutes / 60.0, 1), Loc::T("stats.focus"));
    }

    // The month calendar, leafed by the arrows without limit.
    {
        // MonthOf fills y and m with today's month, in the Jalali calendar or the other one by
        // language, and AddMonths shifts them in place. Offset 0 is the current month and -1 the
        // one before. As the count starts from today, a view left open across a month's end moves
        // along at its next drawing.
        std::int32_t y = 0, m = 0;
        Core::Cal::MonthOf(today, Loc::Jalali(), y, m);
        Core::Cal::AddMonths(y, m, _monthOffset);
        Object* card = &UIX::Card(column, 14, 8)->Owner();
        Object* head = &UIX::Row(card, 6)->Owner();
        UIX::Icon(head, "calendar", 20, Theme::Accent);
        UIX::FlexLabel(head, Loc::MonthLabel(y, m), 16, Theme::Ink, true);
        // In a right-to-left language the row runs the other way, so the two chevrons are swapped
        // to keep Prev pointing back; the offsets they apply stay the same.
        bool rtl = Loc::Rtl();
        UIX::IconButton(head, rtl ? "chevron-right" : "chevron-left", [this] {
            --_monthOffset;
            Redraw();
        }, Theme::Ink, 36, Platform::Color::Clear())->Owner().SetName("Prev");
        UIX::IconButton(head, rtl ? "chevron-left" : "chevron-right", [this] {
            ++_monthOffset;
            Redraw();
        }, Theme::Ink, 36, Platform::Color::Clear())->Owner().SetName("Next");
        Calendar(card, y, m);
        Object* legend = &UIX::Row(card, 10)->Owner();
        Legend(legend, Theme::Gold, Loc::T("cal.perfect"));
        Legend(legend, Theme::Ok, Loc::T("cal.good"));
        Legend(legend, Theme::Soft(Theme::Accent, 0.45f), Loc::T("cal.partial"));
        Legend(legend, Theme::Sky, Loc::T("cal.freeze"));
        UIX::Flex(legend);
    }

    // Per task: the last 30 days' completion rate and the current streak.
    Object* per = &UIX::Card(column, 14, 4)->Owner();
    UIX::CardHead(per, Loc::T("stats.perTask"), "list-checks", Theme::Accent);
    for (const Core::TaskV& task : db.Tasks()) {
        // A one-time task has no repeating schedule from which a streak or a rate could be drawn.
        if (task.ScheduleKindValue() == Core::ScheduleKind::Once) continue;
        std::int32_t streak = Core::Progress::TaskStreak(db, task, today, settings.WeekStart());
        double rate = Core::Progress::CompletionRate(db, task, today, settings.WeekStart(), 30);
        Color color = Theme::Parse(task.Color(), Theme::Accent);
        Object* row = &UIX::Row(per, 10, Platform::Padding{2, 2, 6, 6}, "TaskRow")->Owner();
        UIX::Badge(row, task.Icon(), color, 34);
        Object* texts = &UIX::Column(row, 4)->Owner();
        UIX::Size(texts, -1, -1, 1);
        UIX::Label(texts, task.Title(), 14.5f, Theme::Ink, true);
        UIX::Bar(texts, rate, color, 7);
        std::string tail = Loc::Pct(rate);
        // A streak of zero is not mentioned; the row then ends with the rate alone.
        if (streak >= 1) tail += std::string(Loc::Sep()) + Loc::T("task.streakN", "n", streak);
        UIX::Label(row, tail, 12.5f, Theme::Muted, false, std::nullopt, false, "Rate");
    }
}

// Draws one month as two grids of seven columns, weekday letters over day cells. Both use the same
// column width and gap, 48 and 3, so that the letters stand above their days; change them
// together.
void StatsScreen::Calendar(Object* parent, std::int32_t y, std::int32_t m) {
    bool jalali = Loc::Jalali();
    std::int32_t first = Core::Cal::FirstDayOfMonth(y, m, jalali);
    std::int32_t length = Core::Cal::MonthLength(y, m, jalali);
    Core::SettingsV settings = App::Settings();
    std::int32_t today = App::Today();
    std::array<int, 7> order = Loc::WeekOrder();

    Object* head = &UIX::Grid(parent, {48, 20}, {3, 3}, 7, "Weekdays")->Owner();
    for (int dow : order)
        UIX::Label(head, Loc::WeekdayLetter(dow), 11, Theme::Muted, true, Platform::Align::MiddleCenter, false);

    Object* grid = &UIX::Grid(parent, {48, 46}, {3, 3}, 7, "Days")->Owner();
    // The place of the first day's weekday in the week order is the number of empty cells before
    // it. With an order that begins 6, 0, 1, a month starting on weekday 1 gets two pads.
    int pads = static_cast<int>(std::find(order.begin(), order.end(), Core::Days::DayOfWeek(first)) - order.begin());
    for (int i = 0; i < pads; ++i) UIX::New("Pad", grid);

    for (std::int32_t i = 0; i < length; ++i) {
        // Days are consecutive numbers whatever the calendar, so adding the index to the first day
        // is enough.
        std::int32_t d = first + i;
        std::optional<Core::DayStatus> status;
        // Days after today are not evaluated, so status stays empty for them. Everything below
        // reads it only when counted is true, which also requires something to be due; other days
        // get neither fill nor count.
        if (d <= today) status = Core::Progress::Evaluate(App::Db(), d, settings);
        Color text = d > today ? Theme::Soft(Theme::Muted, 0.6f) : Theme::Ink;
        Color fill = Platform::Color::Clear();
        bool counted = status && status->Due > 0;
        if (counted) {
            Core::DocPtr bonus = App::Db().Get("bonus", Core::Ids::Bonus("perfect", Core::Days::Key(d)));
            // The order of these tests decides the colour when several hold: a frozen day is shown
            // as frozen even if it would count as good, and a perfect day wins over a good one.
            // Perfect is read from the stored bonus record, and one marked deleted does not count.
            if (status->Frozen) {
                fill = Theme::Soft(Theme::Sky, 0.5f);
            } else if (bonus && !bonus->Deleted) {
                fill = Theme::Gold;
                text = Theme::Brown;
            } else if (status->IsGood(settings.GoodDayPercent())) {
                fill = Theme::Soft(Theme::Ok, 0.7f);
                text = Platform::Color::White();
            } else if (status->Done <= 0) {
                // Today with nothing done yet stays clear, because the day is not over; only past
                // days get the faint bad colour.
                if (d < today) fill = Theme::Soft(Theme::Bad, 0.12f);
            } else {
                fill = Theme::Soft(Theme::Accent, 0.3f);
            }
        }
        Platform::Image* cell = UIX::Rounded(grid, fill, 12, "D");
        Object* o = &cell->Owner();
        if (d == today) {
            // The rounded sprite's slices are solid, so an unfilled centre alone leaves a thick
            // frame: the outline is the Accent box with the card and the day's fill over its inside.
            Platform::Image* ring = UIX::Rounded(o, Theme::Accent, 12, "Today");
            // The layers are drawn in this order, and the inset of 2 leaves a thin rim of the ring
            // visible. They ignore the layout so that the vertical layout added below arranges
            // only the labels, and take no raycasts so that taps reach the cell. Created before
            // the labels, they lie beneath them.
            for (auto [image, inset] : {std::pair{ring, 0.0f},
                                        std::pair{UIX::Rounded(o, Theme::Card, 10, "Inside"), 2.0f},
                                        std::pair{UIX::Rounded(o, fill, 10, "InsideFill"), 2.0f}}) {
                image->RaycastTarget = false;
                UIX::Stretch(&image->Owner(), inset, inset, inset, inset);
                UIX::Size(&image->Owner())->IgnoreLayout = true;
            }
        }
        auto* v = o->Add<Platform::VerticalLayout>();
        v->ChildAlignment = Platform::Align::MiddleCenter;
        v->ControlWidth = v->ControlHeight = true;
        UIX::Label(o, Loc::DigitsOnly(std::to_string(i + 1)), 14, text, d == today, Platform::Align::MiddleCenter,
                   false);
        if (counted) {
            // Skipped tasks are taken off the due count: 3 done of 5 due with 1 skipped reads 3/4.
            // The floor of zero keeps the total from going negative.
            std::string count = std::to_string(status->Done) + "/" + std::to_string(std::max(0, status->Due - status->Skipped));
            UIX::Label(o, Loc::Iso(Loc::DigitsOnly(count)), 9.5f, text, false, Platform::Align::MiddleCenter, false);
        }
        // The day is captured by value, since d belongs to one pass of the loop. Every cell is
        // tappable, days after today included.
        UIX::Tap(o, [d] { OpenDay(d); });
    }
}

}  // namespace Tavrel::UI
