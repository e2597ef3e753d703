/*
 * Draws one selected quit as a column of cards: streak, stats, patterns, month calendar, slips and
 * switches, or a welcome card when there are no quits. Build settles the selection and computes
 * the stats once, then hands both to the card methods. The selection, the month offset and the two
 * fold flags live in the screen object; a tap changes one of them and calls Redraw. Switches save
 * an edited copy of the quit's document through the engine, while larger edits and new quits push
 * a QuitEditor.
 */
#include "ui/screens/VessaScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "app/App.h"
#include "core/Cal.h"
#include "core/Clock.h"
#include "core/Days.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "rules/Quits.h"
#include "ui/Art.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/LiveClock.h"
#include "ui/screens/QuitEditor.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

Object* O(Component* c) { return &c->Owner(); }

// Hours of a four-hour block, "4–8".
std::string Block(int b) { return Loc::DigitsOnly(std::to_string(4 * b) + "\u2013" + std::to_string(4 * b + 4)); }

}  // namespace

// The migration has to come before the quits are read, so that the list below already includes its
// result. The header and the empty column are built even without a running app; all that reads the
// database comes after the second check.
void VessaScreen::Build(Object* body) {
    // Before the host runs there are no records to show.
    if (App::I() && App::Engine().MigrateQuits(Loc::T("q.legacyTitle"))) App::MarkChanged();
    auto* head = Header(body, Loc::T("q.title"), false);
    UIX::Button(O(head), Loc::T("q.new"), [] { NewQuit(std::nullopt, std::nullopt); }, BtnStyle::Primary, "plus", 38,
                14);
    Object* column = O(Body(body, true, 12));
    if (!App::I()) return;

    std::vector<Core::QuitV> quits = Core::Quits::All(App::Db(), false);
    if (quits.empty()) {
        Welcome(column);
        return;
    }
    // No selection yet, or one whose quit is gone, falls back to the first quit; the list is not
    // empty here, so front is valid. The id is written back so that the highlighted chip and the
    // next build agree with what is drawn.
    auto it = std::find_if(quits.begin(), quits.end(), [](const Core::QuitV& q) { return q.Id() == _selected; });
    Core::QuitV quit = it == quits.end() ? quits.front() : *it;
    _selected = quit.Id();

    // A single quit needs no chooser.
    if (quits.size() > 1) {
        Object* chips = O(UIX::Row(column, 8, std::nullopt, "Chips"));
        for (const Core::QuitV& q : quits) {
            Image* chip = UIX::Chip(chips, q.Title(), Theme::Parse(q.Color(), Theme::Sky), q.Id() == quit.Id(), 13);
            // The id is copied because the list of quits ends with Build while the tap handler
            // outlives it. Another quit starts again at the current month.
            UIX::Tap(O(chip), [this, id = q.Id()] {
                _selected = id;
                monthOffset_ = 0;
                Redraw();
            });
        }
    }

    Core::VessaStats stats = Core::Quits::Compute(App::Db(), quit, App::Clock(), Loc::Jalali());
    Color c = Theme::Parse(quit.Color(), Theme::Sky);
    StreakCard(column, quit, stats, c);

    Object* grid = O(UIX::Grid(column, {186, 78}, {10, 10}, 2, "Stats"));
    UIX::Stat(grid, "trophy", Theme::Gold, Loc::T("daysN", "n", stats.BestDays), Loc::T("vessa.best"));
    UIX::Stat(grid, "sun", Theme::Ok, Loc::Num(stats.CleanDays), Loc::T("q.cleanDays"));
    UIX::Stat(grid, "shield-check", c, Loc::Pct(stats.CleanRate), Loc::T("q.cleanRate"));
    UIX::Stat(grid, "swords", Theme::Sky, Loc::Num(stats.Urges), Loc::T("q.urgesBeaten"));
    // The money tile, and the time tile after it, appear only when the quit has a daily cost or
    // daily minutes above zero.
    if (quit.CostPerDay() > 0)
        UIX::Stat(grid, "coins", Theme::Gold, Money(stats.MoneySaved, quit.Currency()), Loc::T("q.moneySaved"));
    if (quit.MinutesPerDay() > 0)
        UIX::Stat(grid, "hourglass", Theme::Violet, Loc::T("hoursN", "n", stats.MinutesSaved / 60),
                  Loc::T("q.timeSaved"));

    if (!quit.Why().empty()) {
        Object* card = O(UIX::Card(column, 14, 6, Theme::Soft(Theme::Accent, 0.08f), false));
        card->SetName("Why");
        UIX::CardHead(card, Loc::T("q.why"), "heart", Theme::Accent);
        UIX::Label(card, "\u00AB" + quit.Why() + "\u00BB", 15, Theme::Ink);
    }
    // One slip shows no pattern, so the card needs at least two.
    if (stats.Slips > 1) Patterns(column, stats);
    Calendar(column, quit, stats, c);
    SlipList(column, quit);
    Settings(column, quit);
    // Reached only when a quit was drawn, since the welcome path returns earlier.
    Fx::Show(App::Engine().CheckQuitMilestones());
}

// The edit handler captures the whole quit by value, because the reference is to a local of Build
// and the tap comes later.
void VessaScreen::StreakCard(Object* column, const Core::QuitV& quit, const Core::VessaStats& stats, Color c) {
    Object* card = O(UIX::Card(column, 18, 8, Theme::Soft(c, Theme::Dark ? 0.16f : 0.12f), false));
    card->SetName("Streak");
    UIX::CardHead(card, quit.Title(), quit.Icon(), c, Loc::T("edit"), [quit] {
        if (Shell::I) Shell::I->Push(std::make_unique<QuitEditor>(quit), true);
    });
    Object* row = O(UIX::Row(card, 10));
    UIX::Label(row, Loc::Num(stats.StreakDays), 64, c, true, std::nullopt, false, "Days");
    Object* col = O(UIX::Column(row, 0));
    UIX::Size(col, 0, -1, 1);
    UIX::Label(col, Loc::T("q.daysFree"), 18, Theme::Ink, true);
    Label* clock = UIX::Label(col, "", 16, Theme::Muted, false, std::nullopt, false, "Clock");
    // The label is created empty and the clock component gets the streak's start in milliseconds.
    // A start of zero or less means there is no moment to name, so the line below is left out.
    clock->Owner().Add<LiveClock>()->Since = stats.StreakStartMs;
    if (stats.StreakStartMs > 0)
        UIX::Label(card, Loc::T("q.since", "when", Loc::DateTime(stats.StreakStartMs, App::Clock())), 12.5f,
                   Theme::Muted, false, std::nullopt, true, "Since");
    Object* next = O(UIX::Row(card, 6));
    UIX::FlexLabel(next, Loc::T("q.next", "n", stats.NextMilestone), 13, Theme::Ink, true);
    UIX::Label(next, Loc::Pct(stats.MilestoneFraction), 13, Theme::Muted, false, std::nullopt, false);
    UIX::Bar(card, stats.MilestoneFraction, c, 10);
    // The inner max keeps a goal of zero from dividing by zero, and the outer min stops at the
    // full goal: 15 days of 30 give 0.5, while 45 of 30 give 1.5 and show as 1.
    double goal = std::min(1.0, stats.StreakDays / static_cast<double>(std::max(1, quit.GoalDays())));
    UIX::Label(card, Loc::T("q.goal", "n", quit.GoalDays()) + std::string(Loc::Sep()) + Loc::Pct(goal), 12.5f,
               Theme::Muted);
    auto* buttons = UIX::Row(card, 10, std::nullopt, "Actions");
    buttons->ExpandWidth = true;
    Button* urge = UIX::Button(O(buttons), Loc::T("vessa.urge"), [id = quit.Id()] { Sos(id); }, BtnStyle::Primary,
                               "shield-alert", 46, 15);
    UIX::Size(O(urge), 0, -1, 2);
    Button* reset = UIX::Button(O(buttons), Loc::T("q.reset"), [id = quit.Id()] { Slip(id); }, BtnStyle::Ghost,
                                "rotate-ccw", 46, 14);
    UIX::Size(O(reset), 0, -1, 1);
}

void VessaScreen::Patterns(Object* column, const Core::VessaStats& stats) {
    Object* card = O(UIX::Card(column, 14, 8));
    card->SetName("Patterns");
    UIX::CardHead(card, Loc::T("q.careful"), "triangle-alert", Theme::Warn);
    // A negative weekday or hour block means none stands out, and the sentence is skipped; the
    // block index must not reach Block when negative.
    if (stats.TopWeekday >= 0 && stats.TopHourBlock >= 0)
        UIX::Label(card,
                   Loc::T("q.carefulText", "day", Loc::WeekdayName(stats.TopWeekday), "h", Block(stats.TopHourBlock)),
                   13.5f, Theme::Ink);
    Object* toggle = O(UIX::Row(card, 6, Padding{2, 2, 6, 2}, "Toggle"));
    UIX::FlexLabel(toggle, Loc::T(patterns_ ? "q.hidePatterns" : "q.showPatterns"), 13, Theme::Accent, true);
    UIX::Icon(toggle, patterns_ ? "chevron-up" : "chevron-down", 18, Theme::Accent);
    UIX::Tap(toggle, [this] {
        patterns_ = !patterns_;
        Redraw();
    });
    // Folded, the card ends here and the chart data is not gathered.
    if (!patterns_) return;
    std::vector<double> days;
    std::vector<std::string> dayLabels;
    // Values and letters are pushed in the same pass, so each bar keeps its own letter whichever
    // day the week starts on.
    for (int d : Loc::WeekOrder()) {
        days.push_back(stats.ByWeekday[static_cast<std::size_t>(d)]);
        dayLabels.push_back(Loc::WeekdayLetter(d));
    }
    UIX::Chart(card, days, dayLabels, Theme::Muted, 80);
    std::vector<double> blocks(6, 0);
    std::vector<std::string> blockLabels;
    // Integer division folds 24 hours into six blocks: hour 7 falls in block 1, labelled 4–8, and
    // hour 23 in block 5, labelled 20–24.
    for (int h = 0; h < 24; ++h) blocks[static_cast<std::size_t>(h / 4)] += stats.ByHour[static_cast<std::size_t>(h)];
    for (int b = 0; b < 6; ++b) blockLabels.push_back(Block(b));
    UIX::Chart(card, blocks, blockLabels, Theme::Muted, 80);
    UIX::Label(card, Loc::T("q.patternsHint"), 12, Theme::Muted);
}

void VessaScreen::Calendar(Object* column, const Core::QuitV& quit, const Core::VessaStats& stats, Color c) {
    Object* card = O(UIX::Card(column, 14, 8));
    card->SetName("Calendar");
    std::int32_t y = 0, m = 0;
    // The month shown is always counted from today's month, in the calendar the language uses, so
    // an offset of -2 is two months back. AddMonths changes y and m in place.
    Core::Cal::MonthOf(App::Today(), Loc::Jalali(), y, m);
    Core::Cal::AddMonths(y, m, monthOffset_);
    Object* row = O(UIX::Row(card, 6));
    UIX::Icon(row, "calendar-check", 20, c);
    UIX::FlexLabel(row, Loc::T("q.calendar") + std::string(Loc::Sep()) + Loc::MonthLabel(y, m), 16, Theme::Ink,
                   true);
    // Earlier comes first in the row, so in a right-to-left layout its arrow has to point right.
    bool rtl = Loc::Rtl();
    UIX::IconButton(row, rtl ? "chevron-right" : "chevron-left", [this] {
        --monthOffset_;
        Redraw();
    }, Theme::Ink, 36, Color::Clear())->Owner().SetName("Earlier");
    UIX::IconButton(row, rtl ? "chevron-left" : "chevron-right", [this] {
        // The offset never rises above zero, so months after the current one can't be opened. At
        // zero the arrow stays in place but takes the fainter line colour.
        if (monthOffset_ >= 0) return;
        ++monthOffset_;
        Redraw();
    }, monthOffset_ < 0 ? Theme::Ink : Theme::Line, 36, Color::Clear())->Owner().SetName("Later");
    MonthGrid(card, y, m, quit, stats, c);
}

void VessaScreen::SlipList(Object* column, const Core::QuitV& quit) {
    std::vector<Core::SlipV> slips = Core::Quits::SlipsOf(App::Db(), quit.Id());
    if (slips.empty()) return;
    Object* card = O(UIX::Card(column, 14, 4));
    card->SetName("Slips");
    Object* toggle = O(UIX::Row(card, 6, Padding{2, 2, 4, 4}, "Toggle"));
    UIX::Icon(toggle, "history", 18, Theme::Muted);
    UIX::FlexLabel(toggle, Loc::T("q.resets"), 14, Theme::Muted, true);
    UIX::Icon(toggle, history_ ? "chevron-up" : "chevron-down", 18, Theme::Muted);
    UIX::Tap(toggle, [this] {
        history_ = !history_;
        Redraw();
    });
    // Sorting and cutting wait until the list is unfolded.
    if (!history_) return;
    // Newest first, and it must happen before the cut so that the oldest slips are the ones
    // dropped. Slips with equal times keep the order they were read in.
    std::stable_sort(slips.begin(), slips.end(), [](const Core::SlipV& a, const Core::SlipV& b) { return a.At() > b.At(); });
    if (slips.size() > MaxSlipRows) slips.erase(slips.begin() + MaxSlipRows, slips.end());
    for (const Core::SlipV& s : slips) {
        std::string when = Loc::DateTime(s.At(), App::Clock());
        // A slip without a trigger uses the text under "trig.none", so the row always has a second
        // line to look up.
        std::string sub = Loc::T("trig." + (s.Trigger().empty() ? std::string("none") : s.Trigger()));
        if (!s.Note().empty()) sub += std::string(Loc::Sep()) + s.Note();
        // A tap only asks; the slip is removed in the confirm callback. Both handlers hold copies
        // of the id, since the slips are local to this method.
        UIX::ListRow(card, "rotate-ccw", Theme::Muted, when, sub, [id = s.Id(), when] {
            Modal::Confirm(Loc::T("slip.delete"), when, Loc::T("delete"),
                           [id] { App::Engine().Remove("slip", id); }, true);
        }, {}, false);
    }
}

// Each switch carries its own copy of the quit and changes one field through Edit.
void VessaScreen::Settings(Object* column, const Core::QuitV& quit) {
    Object* card = O(UIX::Card(column, 14, 8));
    card->SetName("Settings");
    UIX::SwitchRow(card, Loc::T("q.onHome"), {}, quit.OnHome(),
                   [quit](bool on) { Edit(quit, [on](Core::QuitV& q) { q.SetOnHome(on); }); });
    UIX::SwitchRow(card, Loc::T("vessa.discreet"), Loc::T("q.discreetHint"), quit.Discreet(),
                   [quit](bool on) { Edit(quit, [on](Core::QuitV& q) { q.SetDiscreet(on); }); });
    UIX::Button(card, Loc::T("q.another"), [] { NewQuit(std::nullopt, std::nullopt); }, BtnStyle::Ghost, "plus", 42,
                14);
}

void VessaScreen::Welcome(Object* parent) {
    Object* card = O(UIX::Card(parent, 18, 10, Theme::Soft(Theme::Sky, 0.1f), false));
    card->SetName("Welcome");
    UIX::CardHead(card, Loc::T("q.welcome"), "shield-check", Theme::Sky);
    UIX::Label(card, Loc::T("q.welcomeText"), 14, Theme::Ink);
    Object* grid = O(UIX::Grid(card, {178, 46}, {8, 8}, 2, "Examples"));
    // Examples and ExampleIcons are read with the same index, so they must keep the same order,
    // and there must be an icon for each example.
    for (std::size_t i = 0; i < Examples.size(); ++i) {
        std::string title = Loc::T("q.ex." + std::string(Examples[i]));
        Object* tile = O(UIX::Row(grid, 8, Padding{10, 10, 6, 6}, "Example"));
        Image* bg = tile->Add<Image>();
        bg->Sprite = Art::Round();
        bg->Color = Theme::Card;
        UIX::Radius(bg, 14);
        UIX::Icon(tile, ExampleIcons[i], 20, Theme::Sky);
        UIX::FlexLabel(tile, title, 14, Theme::Ink, true);
        // The translated title and the icon are copied into the handler and handed to the editor
        // as starting values.
        UIX::Tap(tile, [title, icon = std::string(ExampleIcons[i])] { NewQuit(title, icon); });
    }
    UIX::Button(card, Loc::T("q.custom"), [] { NewQuit(std::nullopt, std::nullopt); }, BtnStyle::Primary, "pen-line",
                46, 16);
    UIX::Label(card, Loc::T("q.privacy"), 12, Theme::Muted);
}

std::string VessaScreen::Money(double amount, std::string_view currency) {
    // An amount of 12.004 is within 0.005 of 12 and is formatted as 12 with no decimals; 12.5 is
    // not, and is formatted with up to two.
    double r = std::nearbyint(amount);  // halves to even
    // A whole amount is shown rounded: Num would give a hair off whole a decimal.
    std::string number = std::fabs(amount - r) < 0.005 ? Loc::Num(r, 0) : Loc::Num(amount, 2);
    if (currency.empty()) return number;
    // Counted in characters, not bytes: "ریال" is a word, "€" a sign.
    std::size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. The three bytes of "€"
    // count as 1, so it goes in front of the number; "USD" counts as 3 and follows after a space.
    for (unsigned char ch : currency) chars += (ch & 0xC0) != 0x80;
    if (chars > 2) return number + " " + std::string(currency);
    return std::string(currency) + number;
}

// Works in day numbers, the same scale as App::Today, so slips, tracking and streak compare
// directly with each cell.
void VessaScreen::MonthGrid(Object* parent, std::int32_t year, std::int32_t month, const Core::QuitV& quit,
                            const Core::VessaStats& stats, Color color) {
    bool jalali = Loc::Jalali();
    std::int32_t first = Core::Cal::FirstDayOfMonth(year, month, jalali);
    std::int32_t length = Core::Cal::MonthLength(year, month, jalali);
    const Core::Clock& clock = App::Clock();
    // A set, so several slips on one day leave one mark.
    std::set<std::int32_t> slipDays;
    for (const Core::SlipV& s : Core::Quits::SlipsOf(App::Db(), quit.Id())) slipDays.insert(clock.DayOf(s.At()));
    // Stands in for a missing start: no day reaches it, so without tracking no day is filled, and
    // without a streak the tracked days all take the paler fill.
    constexpr std::int32_t never = std::numeric_limits<std::int32_t>::max();
    std::int64_t from = Core::Quits::TrackFrom(App::Db(), quit);
    std::int32_t tracked = from > 0 ? clock.DayOf(from) : never;
    std::int32_t streak = stats.StreakStartMs > 0 ? clock.DayOf(stats.StreakStartMs) : never;

    std::array<int, 7> order = Loc::WeekOrder();
    Object* head = O(UIX::Grid(parent, {48, 20}, {3, 3}, 7, "Weekdays"));
    for (int d : order) UIX::Label(head, Loc::WeekdayLetter(d), 11, Theme::Muted, true, Align::MiddleCenter, false);
    Object* grid = O(UIX::Grid(parent, {48, 40}, {3, 3}, 7, "Days"));
    // Empty cells push the first day under its weekday: if that weekday is fourth in the order,
    // its index is 3 and three pads are added.
    int pad = static_cast<int>(std::find(order.begin(), order.end(), Core::Days::DayOfWeek(first)) - order.begin());
    for (int i = 0; i < pad; ++i) UIX::New("Pad", grid);
    std::int32_t today = App::Today();
    for (std::int32_t n = 1; n <= length; ++n) {
        std::int32_t d = first + n - 1;
        Color fill = Color::Clear();
        Color ink = Theme::Ink;
        bool slip = slipDays.contains(d);
        // With tracking from day 100, a slip on 109 and a streak from 110, day 105 gets the paler
        // fill, 109 none, and 112 the stronger one with ink chosen to read on the colour. Days
        // after today are never filled.
        if (d <= today && d >= tracked && !slip) {
            if (d < streak) {
                fill = Theme::Soft(color, 0.28f);
            } else {
                fill = Theme::Soft(color, 0.55f);
                ink = Theme::On(color);
            }
        }
        if (d > today) ink = Theme::Soft(Theme::Muted, 0.6f);
        Object* cell = O(UIX::Rounded(grid, fill, 12, "D"));
        UIX::Stretch(O(UIX::Label(cell, Loc::DigitsOnly(std::to_string(n)), 13.5f, ink, d == today,
                                  Align::MiddleCenter, false)));
        // A slip day is marked by a small dot near one edge of its cell, centred across it,
        // whether or not the day was tracked.
        if (slip) {
            Image* dot = UIX::Img(cell, Art::Circle(), Theme::Muted, "Reset");
            RectTransform& rt = dot->Owner().Rt();
            rt.SetAnchors({0.5f, 0.14f}, {0.5f, 0.14f});
            rt.SizeDelta = {6, 6};
        }
    }
}

// The change is applied to a copy, so the document behind the drawn quit stays as it was and the
// engine receives the edited one to save.
void VessaScreen::Edit(const Core::QuitV& quit, const std::function<void(Core::QuitV&)>& change) {
    Core::DocPtr copy = quit.D->Copy();
    Core::QuitV q(copy);
    change(q);
    App::Engine().Save(copy);
}

// Does nothing until both the shell and the app exist. The editor gets no quit, which makes it a
// new one; a missing title or icon leaves that field without a suggestion.
void VessaScreen::NewQuit(const std::optional<std::string>& title, const std::optional<std::string>& icon) {
    if (Shell::I && App::I()) Shell::I->Push(std::make_unique<QuitEditor>(std::nullopt, title, icon), true);
}

}  // namespace Tavrel::UI
