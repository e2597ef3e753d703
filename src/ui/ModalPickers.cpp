// The time, date and sound pickers of Modal.
#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Native.h"
#include "core/Clock.h"
#include "core/Cal.h"
#include "core/Days.h"
#include "loc/Loc.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/Modal.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

// The app day (it begins at the settings' day-start hour) and the calendar day of now; the system
// clock's without a host.
std::int32_t AppToday() { return App::I() ? App::Today() : Core::Clock().Today(); }

// Differs from AppToday between midnight and the day-start hour: with a start at 4, the app day at
// 02:00 is still the day before, while this is already the new date.
std::int32_t CalendarToday() {
    if (App::I()) return App::Clock().CalendarDay(App::Now());
    Core::Clock clock;
    return clock.CalendarDay(clock.NowMs());
}

// Pads first, so 7 becomes "07", and then passes the finished text through Loc for its digits.
std::string TwoDigits(int v) {
    std::string s;
    Core::Days::AppendTwoDigits(s, v);
    return Loc::DigitsOnly(s);
}

// A rounded cell with its text filling it, centred.
struct Cell {
    // Handles rather than pointers, because the state that keeps the cells can outlive the
    // objects; Paint skips whatever is gone.
    Handle<Image> Fill;
    Handle<Platform::Label> Text;
    int Value = 0;
};

// Value is left at 0, so the caller has to set it before storing the cell, or Repaint would take
// the cell for hour or minute zero.
Cell MakeCell(Object* grid, std::string_view name, float radius, std::string_view text, float size, bool bold) {
    Image* fill = UIX::Rounded(grid, Theme::Track, radius, name);
    Platform::Label* label =
        UIX::Label(&fill->Owner(), text, size, Theme::Ink, bold, Align::MiddleCenter, false);
    UIX::Stretch(&label->Owner());
    return {Component::Ref(fill), Component::Ref(label), 0};
}

void Paint(const Cell& c, bool on) {
    if (Image* f = c.Fill.Get()) f->Color = on ? Theme::Accent : Theme::Track;
    if (Platform::Label* t = c.Text.Get()) t->Color = on ? Theme::AccentInk : Theme::Ink;
}

// The time being edited and the widgets that show it, shared by the tap handlers through a
// shared_ptr. H stays within 0..23 and M within 0..59. The initial 9:00 is what the picker shows
// when it gets a negative minute.
struct TimeState {
    int H = 9, M = 0;
    Handle<Platform::Label> Big;
    std::vector<Cell> Hours, Minutes;

    // Colours every cell anew, so nobody has to remember which one was lit before. A minute that
    // is not a multiple of five lights no minute cell: at 7:23 only hour 7 is lit, and the large
    // label alone shows the 23.
    void Repaint() {
        if (Platform::Label* t = Big.Get()) t->Value = Loc::Time(H * 60 + M);
        for (const Cell& c : Hours) Paint(c, c.Value == H);
        for (const Cell& c : Minutes) Paint(c, c.Value == M);
    }
    // Takes a minute of the day already wrapped into 0..1439; 605 gives H = 10 and M = 5.
    void Set(int t) {
        H = t / 60;
        M = t % 60;
        Repaint();
    }
};

// The month on view and what is needed to finish a pick. Y and Mo count in the calendar that
// Jalali selects, while Selected, Today and MinDay are plain day numbers. NoDay is the smallest
// integer, so as MinDay it rules out no day.
struct DateState {
    std::int32_t Y = 0, Mo = 0, Selected = 0, Today = 0, MinDay = Modal::NoDay;
    bool Jalali = false;
    Handle<Object> Host;
    Handle<Platform::Label> Month;
    ModalPtr Sheet;
    std::function<void(std::int32_t)> OnPick;

    // The sheet and the callback are copied to locals first: Close destroys the tree whose tap
    // handlers keep this state alive, so no member may be touched after it.
    void Pick(std::int32_t day) const {
        auto modal = Sheet;
        auto onPick = OnPick;
        modal->Close();
        if (onPick) onPick(day);
    }
    // Rebuilds the whole month under Host: the weekday letters, empty pads and one cell per day.
    // self must be the shared_ptr that owns this object, since the day cells capture it to keep
    // the state alive until they are tapped.
    void Draw(const std::shared_ptr<DateState>& self) {
        Object* host = Host.Get();
        if (!host) return;
        UIX::Clear(host);
        if (Platform::Label* t = Month.Get()) t->Value = Loc::MonthLabel(Y, Mo);
        std::array<int, 7> order = Loc::WeekOrder();
        Object* head = &UIX::Grid(host, {48, 24}, {4, 4}, 7, "Weekdays")->Owner();
        for (int wd : order) UIX::Label(head, Loc::WeekdayLetter(wd), 12, Theme::Muted, true, Align::MiddleCenter, false);
        Object* grid = &UIX::Grid(host, {48, 42}, {4, 4}, 7, "Days")->Owner();
        std::int32_t first = Core::Cal::FirstDayOfMonth(Y, Mo, Jalali);
        std::int32_t length = Core::Cal::MonthLength(Y, Mo, Jalali);
        // The place of the first day's weekday in the displayed week order is the number of empty
        // cells before it. With the order 6, 0, 1, 2, 3, 4, 5 and a first day on weekday 1, the
        // index is 2, so day 1 lands in the third column.
        int pads = static_cast<int>(std::find(order.begin(), order.end(), Core::Days::DayOfWeek(first)) - order.begin());
        for (int i = 0; i < pads; ++i) UIX::New("Pad", grid);
        for (std::int32_t d = 1; d <= length; ++d) {
            std::int32_t day = first + d - 1;
            bool selected = day == Selected;
            bool today = day == Today;
            bool early = day < MinDay;
            Color fill = selected ? Theme::Accent : today ? Theme::Soft(Theme::Accent, 0.14f) : Color{0, 0, 0, 0};
            // Selection wins over the fading of early days, so a selected day before MinDay still
            // looks selected, though like any early day it gets no tap handler.
            Color ink = selected ? Theme::AccentInk : early ? Theme::Soft(Theme::Muted, 0.5f) : Theme::Ink;
            Image* cell = UIX::Rounded(grid, fill, 14, "D");
            Platform::Label* label = UIX::Label(&cell->Owner(), Loc::DigitsOnly(std::to_string(d)), 15, ink,
                                                selected || today, Align::MiddleCenter, false);
            UIX::Stretch(&label->Owner());
            if (!early) UIX::Tap(&cell->Owner(), [self, day] { self->Pick(day); });
        }
    }
    // Moves only the view; Selected stays, so its mark is there again when the user comes back to
    // its month. The arrows that call this sit outside Host and survive the redraw.
    void Shift(const std::shared_ptr<DateState>& self, int delta) {
        Core::Cal::AddMonths(Y, Mo, delta);
        Draw(self);
    }
};

}  // namespace

// Taps on the grids and the nudge buttons only edit the shared state; the OK button alone reports
// the time.
ModalPtr Modal::PickTime(std::string_view title, int minute, std::function<void(int)> onPick) {
    auto s = std::make_shared<TimeState>();
    if (minute >= 0) {
        // Only the hour is capped: 1439 gives 23:59, while 1500 gives hour 25, capped to 23, and
        // minute 0.
        s->H = std::min(minute / 60, 23);
        s->M = minute % 60;
    }
    return Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        Object* b = &body->Owner();
        s->Big = Component::Ref(
            UIX::Label(b, Loc::Time(s->H * 60 + s->M), 44, Theme::Ink, true, Align::MiddleCenter, false, "Time"));
        Object* column = &UIX::Column(b, 4)->Owner();
        UIX::Label(column, Loc::T("ae.time"), 13, Theme::Muted, true);
        Object* hours = &UIX::Grid(column, {56, 38}, {6, 6}, 6, "Hours")->Owner();
        for (int h = 0; h < 24; ++h) {
            Cell c = MakeCell(hours, "H", 12, TwoDigits(h), 15, true);
            c.Value = h;
            UIX::Tap(&c.Fill->Owner(), [s, h] {
                s->H = h;
                s->Repaint();
            });
            s->Hours.push_back(c);
        }
        UIX::Label(b, "", 6);
        Object* minutes = &UIX::Grid(b, {56, 38}, {6, 6}, 6, "Minutes")->Owner();
        // Twelve cells in steps of five; the minutes in between are reached with the nudge
        // buttons.
        for (int v = 0; v < 60; v += 5) {
            Cell c = MakeCell(minutes, "M", 12, ":" + TwoDigits(v), 15, true);
            c.Value = v;
            UIX::Tap(&c.Fill->Owner(), [s, v] {
                s->M = v;
                s->Repaint();
            });
            s->Minutes.push_back(c);
        }
        auto* nudge = UIX::Row(b, 10, std::nullopt, "Nudge");
        nudge->ChildAlignment = Align::MiddleCenter;
        // Adding 1439 steps back one minute without going negative: 0:00 becomes 1439, which is
        // 23:59. The other button wraps the opposite way, from 1439 to 0.
        UIX::Button(&nudge->Owner(), Loc::DigitsOnly("\u22121"), [s] { s->Set((s->H * 60 + s->M + 1439) % 1440); },
                    BtnStyle::Soft, {}, 38, 14);
        UIX::Button(&nudge->Owner(), Loc::DigitsOnly("+1"), [s] { s->Set((s->H * 60 + s->M + 1) % 1440); },
                    BtnStyle::Soft, {}, 38, 14);
        UIX::Button(b, Loc::T("ok"), [s, m, onPick] {
            m->Close();
            if (onPick) onPick(s->H * 60 + s->M);
        });
        // The cells are made in their unselected colours, so the starting time is marked only once
        // both lists are filled.
        s->Repaint();
    });
}

ModalPtr Modal::PickDate(std::string_view title, std::int32_t day, std::function<void(std::int32_t)> onPick,
                         bool allowNone, std::int32_t minDay, bool calendar) {
    auto s = std::make_shared<DateState>();
    s->Today = calendar ? CalendarToday() : AppToday();
    // A day that IsValid rejects opens the picker on today, with today shown as selected.
    s->Selected = Core::Days::IsValid(day) ? day : s->Today;
    s->MinDay = minDay;
    s->Jalali = Loc::Jalali();
    s->OnPick = std::move(onPick);
    Core::Cal::MonthOf(s->Selected, s->Jalali, s->Y, s->Mo);
    ModalPtr sheet = Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        // Pick closes the sheet through this pointer, so it is set before Draw creates cells that
        // can be tapped.
        s->Sheet = m;
        Object* b = &body->Owner();
        bool rtl = UIX::Rtl();
        Object* head = &UIX::Row(b, 6, std::nullopt, "Month")->Owner();
        // Only the arrow picture is mirrored for right-to-left text; the first button goes back a
        // month in either direction of writing.
        UIX::IconButton(head, rtl ? "chevron-right" : "chevron-left", [s] { s->Shift(s, -1); }, Theme::Ink, 40)
            ->Owner().SetName("Prev");
        Platform::Label* month = UIX::FlexLabel(head, Loc::MonthLabel(s->Y, s->Mo), 16, Theme::Ink, true);
        month->Alignment = Align::MiddleCenter;
        s->Month = Component::Ref(month);
        UIX::IconButton(head, rtl ? "chevron-left" : "chevron-right", [s] { s->Shift(s, +1); }, Theme::Ink, 40)
            ->Owner().SetName("Next");
        s->Host = UIX::Column(b, 4, std::nullopt, "Grid")->Owner().Ref();
        s->Draw(s);
        Object* foot = &UIX::Row(b, 8, std::nullopt, "Foot")->Owner();
        // Picks today and closes the sheet, rather than just turning to the current month.
        UIX::Button(foot, Loc::T("today"), [s] { s->Pick(s->Today); }, BtnStyle::Soft, {}, 40, 14);
        if (allowNone) UIX::Button(foot, Loc::T("none"), [s] { s->Pick(NoDay); }, BtnStyle::Ghost, {}, 40, 14);
    });
    return sheet;
}

// The close handler passed to Sheet stops a playing preview however the sheet goes away, by a
// pick, the scrim or the close button.
ModalPtr Modal::PickSound(std::string_view title, const std::optional<std::string>& current, bool loud,
                          std::function<void(std::string)> onPick, bool allowAppDefault) {
    return Sheet(
        title,
        [&](VerticalLayout* body, const ModalPtr& m) {
            if (allowAppDefault) SoundRow(body, m, "", Loc::T("rem.defaultSound"), current, loud, onPick);
            SoundRow(body, m, "default", Loc::T("sound.default"), current, loud, onPick);
            for (std::string_view id : BuiltInSounds)
                SoundRow(body, m, id, Loc::T("sound." + std::string(id)), current, loud, onPick);
            UIX::Button(&body->Owner(), Loc::T("sound.pick"),
                        [m, current, title = std::string(title), onPick] {
                            // The answer comes through a callback, so m is captured to ask then
                            // whether the sheet is still open. A missing or empty address leaves
                            // the sheet up for another choice.
                            Native::PickSound(current, title, [m, onPick](std::optional<std::string> uri, std::string) {
                                // A sheet dismissed while the system picker was up has given up its pick.
                                if (!uri || uri->empty() || m->IsClosed()) return;
                                m->Close();
                                if (onPick) onPick(*uri);
                            });
                        },
                        BtnStyle::Ghost, "music");
        },
        [] { Native::StopPreview(); });
}

void Modal::SoundRow(VerticalLayout* body, const ModalPtr& modal, std::string_view id, std::string_view name,
                     const std::optional<std::string>& current, bool loud, std::function<void(std::string)> onPick) {
    // No current sound counts as the empty text, which marks the app default row. An id that
    // matches no row, such as an address from the system picker, leaves them all unmarked.
    bool on = current.value_or(std::string()) == id;
    Object* row = &UIX::Row(&body->Owner(), 10, Padding{8, 8, 8, 8}, "Sound")->Owner();
    auto* fill = row->Add<Image>();
    UIX::Radius(fill, 14);
    fill->Color = on ? Theme::Soft(Theme::Accent, 0.12f) : Color{0, 0, 0, 0};
    if (!id.empty())
        UIX::IconButton(row, "play", [id = std::string(id), loud] { Native::PreviewSound(id, loud); }, Theme::Accent,
                        36, Theme::Soft(Theme::Accent, 0.14f));
    UIX::FlexLabel(row, name, 15, Theme::Ink, on);
    if (on) UIX::Icon(row, "check", 20, Theme::Accent);
    UIX::Tap(row, [modal, onPick, id = std::string(id)] {
        // Stopped here as well, since a row can be placed in a sheet whose close handler does not
        // do it.
        Native::StopPreview();
        modal->Close();
        if (onPick) onPick(id);
    });
}

}  // namespace Tavrel::UI
