/*
 * Shows a task's countdown and carries it to its end. Build draws one of two forms, depending on
 * whether the active timer belongs to this screen's task: controls for that timer, or a stepper
 * with a start button. It also attaches a TimerTick to the ring, which reads Timer, updates ring
 * and clock, and calls Finish when the time is up. The time itself is held by Timer alone, so
 * pausing, resuming, adding and starting change Timer first and then redraw from it.
 */
#include "ui/screens/TimerScreen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/App.h"
#include "core/CompletionV.h"
#include "core/Db.h"
#include "core/Utf16.h"
#include "loc/Loc.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Space.h"
#include "ui/Companion.h"
#include "ui/Feedback.h"
#include "ui/Fx.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Timer.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Tavrel::Core;
using Platform::Align;

namespace {
constexpr std::int64_t MinuteMs = 60000;
constexpr float ButtonHeight = 46;
constexpr float ButtonFont = 16;

// The elapsed share of the planned time: 25 planned minutes with 10 left give 1 - 600000 / 1500000
// = 0.6. The lower bound of 1 prevents a division by zero when nothing is planned. A negative rest
// gives more than 1, so TimerTick clamps the result.
double Fraction(std::int64_t left) {
    return 1.0 - static_cast<double>(left) /
                     static_cast<double>(std::max<std::int64_t>(1, Timer::PlannedMinutes() * MinuteMs));
}

// The first text element under the element, depth first.
Platform::Label* FirstLabel(Platform::Object* o) {
    for (int i = 0; i < o->ChildCount(); ++i) {
        Platform::Object* c = o->Child(i);
        if (auto* l = c->Get<Platform::Label>()) return l;
        if (Platform::Label* l = FirstLabel(c)) return l;
    }
    return nullptr;
}

// A paused timer still counts as active, which is why Build can offer to resume it. The empty-id
// test keeps a screen without a task from claiming a timer.
bool Mine(const std::string& taskId) { return Timer::Active() && !taskId.empty() && Timer::TaskId() == taskId; }
}  // namespace

TimerScreen::TimerScreen(std::optional<TaskV> task, std::int32_t day)
    : task_(std::move(task)), day_(day), minutes_(25) {
    if (!task_) {
        return;
    }
    std::int32_t target = task_->Target();
    // A target of 3 minutes starts the stepper at 5, and one of 180 starts it at 120.
    minutes_ = std::clamp(target, 5, 120);
    DocPtr c = App::Db().CompletionFor(task_->Id(), day_);
    if (c && CompletionV(c).InProgress()) {
        // A task in progress is offered its remaining minutes: 20 of 60 done gives 40, while 58 of
        // 60 gives the minimum of 5.
        minutes_ = std::max(5, target - CompletionV(c).Value());
    }
}

const std::string& TimerScreen::TaskId() const {
    static const std::string none;
    return task_ ? task_->Id() : none;
}

// Part seconds are dropped, so 59999 ms shows 00:59 and 3661000 ms shows 1:01:01. The digits are
// localised last, because snprintf writes them in ASCII.
std::string TimerScreen::Clock(std::int64_t ms) {
    std::int64_t s = std::max<std::int64_t>(0, ms / 1000);
    char text[48];
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    }
    return Loc::DigitsOnly(text);
}

void TimerScreen::Build(Object* body) {
    // Read once, so that the clock, the ring and the buttons of one build agree on whose timer it
    // is.
    bool mine = Mine(TaskId());
    Header(body, Loc::T("timer.title"), true);
    Object* col = &Body(body, true, 16)->Owner();
    if (!task_) {
        UIX::Empty(col, Loc::T("error"), "sparkles");
        return;
    }
    Platform::VerticalLayout* card = UIX::Card(col, 18, 14, std::nullopt, true);
    card->ChildAlignment = Align::UpperCenter;
    Object* c = &card->Owner();
    UIX::Label(c, task_->Title(), 20, Theme::Ink, true, Align::MiddleCenter);

    Platform::HorizontalLayout* ringLayout = UIX::Row(c, 0);
    ringLayout->ChildAlignment = Align::MiddleCenter;
    Object* ringRow = &ringLayout->Owner();
    std::string big = mine ? Clock(Timer::Left()) : Clock(std::int64_t{minutes_} * MinuteMs);
    Platform::Image* fill =
        UIX::Ring(ringRow, mine ? Fraction(Timer::Left()) : 0, Theme::Sky, 230, big, Loc::T("timer.left"));
    // The clock text must be the first label under the ring, since that is the one TimerTick
    // updates.
    Object* ring = fill->Owner().Parent();
    auto* tick = fill->Owner().Add<TimerTick>();
    tick->Ring = Platform::Component::Ref(fill);
    tick->Label = Platform::Component::Ref(FirstLabel(ring));
    // A plain pointer, unlike the two handles above, so the tick must not outlive this screen.
    tick->Screen = this;

    if (mine) {
        Platform::HorizontalLayout* row = UIX::Row(c, 10);
        row->ControlWidth = true;
        row->ExpandWidth = true;
        Object* r = &row->Owner();
        Platform::Button* first =
            Timer::Running()
                ? UIX::Button(r, Loc::T("timer.pause"), [this] { Timer::Pause(); Redraw(); }, BtnStyle::Soft, "pause",
                              ButtonHeight, ButtonFont)
                : UIX::Button(r, Loc::T("timer.resume"), [this] { Timer::Resume(); Redraw(); }, BtnStyle::Primary,
                              "play", ButtonHeight, ButtonFont);
        Platform::Button* plus = UIX::Button(r, Loc::T("timer.plus5"), [this] { Timer::Add(5); Redraw(); },
                                             BtnStyle::Ghost, "plus", ButtonHeight, ButtonFont);
        UIX::Size(&first->Owner(), 0, -1, 1);
        UIX::Size(&plus->Owner(), 0, -1, 1);
        UIX::Button(c, Loc::T("timer.finish"), [this] { Finish(); }, BtnStyle::Gold, "flag", ButtonHeight, ButtonFont);
    } else {
        // The stepper's callback keeps a handle, not a pointer, so it can tell when the label is
        // gone.
        Platform::Handle<Platform::Label> shown = tick->Label;
        UIX::Stepper(
            c, minutes_, 5, 240, 5, [](int n) { return Loc::T("minutesN", "n", n); },
            [this, shown](int v) {
                minutes_ = v;
                if (Platform::Label* l = shown.Get()) l->SetText(Clock(std::int64_t{v} * MinuteMs));
            });
        UIX::Button(
            c, Loc::T("task.startTimer"),
            [this] {
                // In this form an active timer belongs to another task. It is finished and its
                // reactions are shown before Start replaces it.
                if (Timer::Active()) {
                    Fx::Show(Timer::Finish());
                }
                Timer::Start(*task_, day_, minutes_);
                Redraw();
            },
            BtnStyle::Primary, "play", ButtonHeight, ButtonFont);
    }

    // Names the task whose timer is active, the one that starting here would finish.
    if (Timer::Active() && !mine) {
        UIX::Label(col, Loc::T("timer.title") + std::string(Loc::Sep()) + Timer::Title(), 13, Theme::Muted, false,
                   Align::MiddleCenter);
    }
}

void TimerScreen::Finish() {
    Timer::Reactions r = Timer::Finish();
    Companion::Say("timer_done", true);
    Fx::Show(r);
    // Last: popping ends this screen.
    if (Shell) {
        Shell->Pop();
    }
}

void TimerTick::Steady(Platform::Label& label) {
    // Runs once, but only after layout has given the label a width; before that its fitted font
    // size would mean nothing.
    if (steady_ || Platform::Space::RectOf(label.Owner()).W <= 0) {
        return;
    }
    steady_ = true;
    std::string widest;
    float most = -1;
    for (char k = '0'; k <= '9'; ++k) {
        std::string digit = Loc::DigitsOnly(std::string(1, k));
        float w = label.GetPreferredValues(digit).X;
        if (w > most) {
            most = w;
            widest = digit;
        }
    }
    // Every digit of the text shown (ASCII or Persian) becomes the widest one.
    std::string shown = label.Value, sample;
    for (std::size_t i = 0; i < shown.size();) {
        char32_t cp = 0;
        // Advancing by at least one byte keeps the loop from standing still on text that cannot be
        // decoded.
        std::size_t n = std::max<std::size_t>(1, Core::Utf16::Decode(shown, i, cp));
        bool digit = (cp >= '0' && cp <= '9') || (cp >= 0x06F0 && cp <= 0x06F9);
        sample += digit ? widest : shown.substr(i, n);
        i += n;
    }
    // The sample is in place only while the fitted size is read, and then the real text returns.
    // If 0 is the widest digit, 24:51 is measured as 00:00.
    label.Value = sample;
    float size = label.UsedFontSize();
    label.Value = shown;
    // Lowers the upper limit but cannot raise it: with a limit of 48 and a fitted size of 40, it
    // becomes 40.
    if (label.AutoSize && size > 0) {
        label.FontSizeMax = std::min(label.FontSizeMax, size);
    }
}

void TimerTick::Update() {
    // A paused timer or one of another task leaves the ring and clock as Build drew them.
    if (!Screen || !Timer::Running() || Timer::TaskId() != Screen->TaskId()) {
        return;
    }
    if (Platform::Label* label = Label.Get()) {
        Steady(*label);
    }
    double now = Scene().Time().Now();
    // next_ starts at 0, so the first update is not held back.
    if (now < next_) {
        return;
    }
    next_ = now + 0.25;
    std::int64_t left = Timer::Left();
    if (Platform::Image* ring = Ring.Get()) {
        ring->FillAmount = static_cast<float>(std::clamp(Fraction(left), 0.0, 1.0));
    }
    if (Platform::Label* label = Label.Get()) {
        label->SetText(TimerScreen::Clock(left));
    }
    if (left <= 0 && !rang_) {
        // Set before Finish, so the end is handled once even if another update comes before the
        // screen is gone.
        rang_ = true;
        // Through the toolkit's feedback, which reaches the host's App.Sfx and App.Haptic.
        Feedback::Sfx("sfx_level", 0.8f);
        Feedback::Haptic(200, 255);
        // Has to stay the last step, because it pops the screen that this component belongs to.
        Screen->Finish();
    }
}

}  // namespace Tavrel::UI
