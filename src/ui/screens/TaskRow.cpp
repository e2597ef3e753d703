/*
 * Draws one task as a tappable row from two records: the task itself and its completion for the
 * given day, which may not exist. Build reads the completion once and reduces it to done, skipped
 * and in-progress flags, which then choose the background, the layers of the tick, the title's
 * style and the meta line. The streak is also worked out once, and both the meta line and the
 * flame use it. Nothing is stored here; the taps hand the task and the day on to TaskActions.
 */
#include "ui/screens/TaskRow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/CompletionV.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/ScheduleKind.h"
#include "core/TaskType.h"
#include "loc/Loc.h"
#include "platform/RichText.h"
#include "rules/Progress.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/TaskActions.h"

namespace Tavrel::UI {

using Core::CompletionV;
using Core::Loc;
using Core::TaskType;
using Core::TaskV;
using Platform::Color;

namespace {

// A layer of the tick stretched over it, or centred at a size.
Platform::Image* Layer(Object* tick, std::shared_ptr<Platform::Sprite> sprite, Color color, std::string_view name,
                       float size = 0) {
    Platform::Image* img = UIX::Img(tick, std::move(sprite), color, name);
    if (size > 0) {
        img->PreserveAspect = true;
        img->Owner().Rt().SizeDelta = {size, size};
    } else {
        UIX::Stretch(&img->Owner());
    }
    return img;
}

// Collects the parts in display order and joins them at the end, so a part that does not apply
// leaves no stray separator. Returns empty text when no part applies, and Build then adds no
// label. When done is true, c must hold a value, because the XP part reads it.
std::string MetaLine(const TaskV& t, const std::optional<CompletionV>& c, bool done, std::int32_t day,
                     std::int32_t today, std::int32_t streak) {
    std::vector<std::string> parts;
    std::string type = t.Type();
    bool todo = t.ScheduleKindValue() == Core::ScheduleKind::Todo;
    if (t.Mission()) parts.push_back(Loc::T("mission"));
    if (type == TaskType::Count || type == TaskType::Timer) {
        std::int64_t v = c ? c->Value() : 0;
        std::string unit = type == TaskType::Timer ? Loc::T("unit.min") : t.Unit();
        // The progress is capped for display, so 120000 shows as 99999; the target is not capped.
        parts.push_back(Loc::T("task.progressOf", "done", Loc::Num(std::min<std::int64_t>(v, 99999)), "total",
                               Loc::Num(t.Target()), "unit", unit));
    } else if (!done) {
        std::vector<std::string> times;
        for (const auto& r : t.Reminders()) times.push_back(Loc::Time(r.Time()));
        if (!times.empty()) parts.push_back(Loc::Join(times));
    }
    // Overdue is measured from the row's day: with day 100, a due day of 99 is overdue and 100 is
    // not. The wording of the date is relative to today instead, which can differ from the row's
    // day.
    if (!done && todo) {
        std::int32_t due = Core::Days::Parse(t.ScheduleDate());
        if (!Core::Days::IsValid(due))
            parts.push_back(Loc::T("te.sch.todo"));
        else
            parts.push_back(Loc::T(due < day ? "todo.overdue" : "todo.due", "when", Loc::RelativeDay(due, today)));
    }
    if (!todo && streak >= 2) parts.push_back(Loc::T("task.streakN", "n", streak));
    if (done && c->Xp() > 0) parts.push_back(Loc::Xp(c->Xp(), true));

    std::string line;
    for (const auto& p : parts) {
        if (!line.empty()) line += Loc::Sep();
        line += p;
    }
    return line;
}

}  // namespace

Object* TaskRow::Build(Object* parent, const TaskV& t, std::int32_t day) {
    Core::Db& db = App::Db();
    std::optional<CompletionV> c;
    // Without a completion c stays empty and all three flags below are false, so the task reads as
    // not started.
    if (Core::DocPtr doc = db.CompletionFor(t.Id(), day)) c.emplace(doc);
    bool done = c && c->Done();
    bool skipped = c && c->Skipped();
    bool progress = c && c->InProgress();
    std::int32_t today = App::Today();
    std::string type = t.Type();
    Color color = Theme::Parse(t.Color(), Theme::Accent);
    std::int32_t streak = 0;
    // To-dos keep a streak of 0, which also keeps the flame off their rows.
    if (t.ScheduleKindValue() != Core::ScheduleKind::Todo)
        streak = Core::Progress::TaskStreak(db, t, day, App::Settings().WeekStart());

    Platform::HorizontalLayout* rowLayout = UIX::Row(parent, 12, Platform::Padding{4, 6, 9, 9}, "Row");
    Object* row = &rowLayout->Owner();
    Color bg = Color::Clear();
    // Done is tested before mission, so a finished mission loses its gold background.
    if (done)
        bg = Theme::Ok.WithAlpha(Theme::Dark ? 0.14f : 0.08f);
    else if (t.Mission())
        bg = Theme::Gold.WithAlpha(0.14f);
    auto* back = row->Add<Platform::Image>();
    back->Color = bg;
    UIX::Radius(back, 16);
    // The task and day are captured by value, because the caller's objects may be gone when the
    // row is tapped.
    UIX::Tap(row, [t, day] { TaskActions::Open(t, day); });

    Object* tick = UIX::New("Tick", row);
    UIX::Fixed(tick, 44, 44);
    Layer(tick, Art::Ring(), done ? color : color.WithAlpha(0.5f), "Ring");
    if (done) {
        Layer(tick, Art::Circle(), color, "Fill");
        Layer(tick, Art::Icon("check"), Theme::On(color), "Check", 24);
    } else if (!skipped) {
        // The target test guards the division below. A value of 3 with a target of 8 fills 0.375
        // of the ring, and 12 of 8 is clamped to a full ring.
        if (progress && c->Target() > 0) {
            Platform::Image* part = Layer(tick, Art::Ring(), color, "Part");
            part->Kind = Platform::Image::Type::Filled;
            part->FillClockwise = !UIX::Rtl();
            part->FillAmount = std::clamp(static_cast<float>(c->Value()) / static_cast<float>(c->Target()), 0.0f, 1.0f);
        }
        std::string icon = type == TaskType::Count ? "plus" : type == TaskType::Timer ? "play" : t.Icon();
        Layer(tick, Art::Icon(icon), color, "Icon", 20);
    } else {
        Layer(tick, Art::Icon("skip-forward"), Theme::Muted, "Skip", 20);
    }
    UIX::Tap(tick, [t, day] { TaskActions::Primary(t, day); });

    Platform::VerticalLayout* column = UIX::Column(row, 2, std::nullopt, "Column");
    UIX::Size(&column->Owner(), 0, -1, 1, -1, 0);
    Platform::Label* title = UIX::Label(&column->Owner(), t.Title(), 15.5f, done ? Theme::Muted : Theme::Ink, true,
                                        std::nullopt, true, "Title");
    if (done) title->Style |= Platform::FontStyle::Strikethrough;
    std::string meta = MetaLine(t, c, done, day, today, streak);
    if (!meta.empty()) UIX::Label(&column->Owner(), meta, 12.5f, Theme::Muted, false, std::nullopt, true, "Meta");

    std::string photo = t.Photo();
    // The camera stays until the day's completion has a photo, even on a done or skipped row.
    if (photo != "off" && (!c || c->PhotoId().empty())) {
        Color tint = photo == "required" ? Theme::Warn : Theme::Sky;
        UIX::IconButton(row, "camera", [t, day] { TaskActions::DoneWithPhoto(t, day); }, tint, 36, tint.WithAlpha(0.12f))
            ->Owner()
            .SetName("Camera");
    }
    if (streak >= 2) UIX::Icon(row, "flame", 18, Theme::Gold)->Owner().SetName("Flame");
    return row;
}

}  // namespace Tavrel::UI
