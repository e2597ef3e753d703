/*
 * Builds the controls that hold a value: switches, tappable fields, option strips, weekday pickers
 * and steppers. Where a control changes itself, its value sits in a State on the heap, shared by
 * the tap closures and any setter returned, so it lives as long as one of them does. A tap updates
 * the State first, then repaints, then calls the caller's callback, which therefore sees the
 * finished change. Elements are reached through handles checked at use, because a setter may be
 * called after its control is gone.
 */
#include <algorithm>
#include <memory>

#include "loc/Loc.h"
#include "ui/Art.h"
#include "ui/Feedback.h"
#include "ui/Group.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

std::function<void(bool)> UIX::Switch(Object* parent, bool value, std::function<void(bool)> onChange) {
    struct State {
        Handle<Image> Track;
        Handle<Object> Knob;
        bool On = false;
        bool Rtl = false;
        std::function<void(bool)> OnChange;
        void Paint() const {
            if (Image* t = Track.Get()) t->Color = On ? Theme::Accent : Theme::TrackStrong;
            if (Object* k = Knob.Get()) {
                RectTransform& rt = k->Rt();
                // On means the knob at the end side: the right, or the left in right-to-left layout.
                bool left = On == Rtl;
                rt.SetAnchors({left ? 0.f : 1.f, 0.5f}, {left ? 0.f : 1.f, 0.5f});
                rt.Pivot = {0.5f, 0.5f};
                // The knob is 22 wide and centred on its pivot, so a centre 14 in from the edge
                // leaves a gap of 3, the same as above and below it in the 28 high track.
                rt.Position = {left ? 14.f : -14.f, 0};
            }
        }
    };
    Image* track = Rounded(parent, Theme::TrackStrong, 14, "Switch");
    Fixed(&track->Owner(), 50, 28);
    Image* knob = Img(&track->Owner(), Art::Circle(), Color::White(), "Knob");
    knob->Owner().Rt().SizeDelta = {22, 22};
    auto s = std::make_shared<State>();
    s->Track = Component::Ref(track);
    s->Knob = knob->Owner().Ref();
    s->On = value;
    // The direction is stored when the switch is built; later repaints use this value and do not
    // ask again.
    s->Rtl = Rtl();
    s->OnChange = std::move(onChange);
    s->Paint();
    // Tap's own sound is turned off because the action plays the toggle sound itself; the
    // vibration stays on.
    Tap(
        &track->Owner(),
        [s] {
            s->On = !s->On;
            s->Paint();
            Feedback::Sfx("sfx_toggle", 0.8f);
            if (s->OnChange) s->OnChange(s->On);
        },
        false, true);
    return [s](bool on) {
        s->On = on;
        s->Paint();
    };
}

// Only the switch itself reacts to touches, not the texts beside it. The text column takes the
// spare width, which keeps the switch at the end of the row, and the returned setter is the one
// Switch made.
std::function<void(bool)> UIX::SwitchRow(Object* parent, std::string_view title, std::string_view hint, bool value,
                                         std::function<void(bool)> onChange) {
    HorizontalLayout* row = Row(parent, 12, Padding{2, 2, 6, 6});
    Object* o = &row->Owner();
    VerticalLayout* col = Column(o, 2);
    Size(&col->Owner(), 0, -1, 1, -1, 0);
    Label(&col->Owner(), title, 15, Theme::Ink);
    if (!hint.empty()) Label(&col->Owner(), hint, 12.5f, Theme::Muted);
    return Switch(o, value, std::move(onChange));
}

// Returns the label showing the value, so the caller can write a new one into it. The dash for an
// empty value is put in only while building; a caller that later clears the value has to write its
// own. The tap covers the box, not the caption above or the hint below, and the chevron is drawn
// even without an action.
Platform::Label* UIX::Field(Object* parent, std::string_view label, std::string_view value,
                            std::function<void()> onTap, std::string_view icon, std::string_view hint) {
    VerticalLayout* col = Column(parent, 4);
    Object* o = &col->Owner();
    if (!label.empty()) Label(o, label, 13, Theme::Muted, true);
    Image* box = Rounded(o, Theme::Dark ? Theme::Bg2 : Theme::Bg, 14, "Box");
    Object* b = &box->Owner();
    Group<HorizontalLayout>(b, {14, 14, 11, 11}, 8, Rtl() ? Align::MiddleRight : Align::MiddleLeft, false, Rtl());
    if (!icon.empty()) Icon(b, icon, 18, Theme::Muted);
    Platform::Label* shown = FlexLabel(b, value.empty() ? std::string_view("\u2014") : value, 15, Theme::Ink);
    Icon(b, "chevron-down", 16, Theme::Muted);
    if (onTap) Tap(b, std::move(onTap));
    if (!hint.empty()) Label(o, hint, 12, Theme::Muted);
    return shown;
}

std::function<void(int)> UIX::Segmented(Object* parent, const std::vector<std::string>& options, int selected,
                                        std::function<void(int)> onChange) {
    struct State {
        std::vector<Handle<Image>> Pills;
        std::vector<Handle<Platform::Label>> Labels;
        int Current = 0;
        std::function<void(int)> OnChange;
        // Pills and Labels are filled in step, so one index serves both. Every option is
        // repainted, which clears the old choice without remembering it. A Current outside the
        // list, such as -1, matches no option and shows none as chosen.
        void Paint() const {
            for (std::size_t i = 0; i < Pills.size(); ++i) {
                bool on = static_cast<int>(i) == Current;
                if (Image* p = Pills[i].Get()) p->Color = on ? Theme::Card : Color::Clear();
                if (Platform::Label* t = Labels[i].Get()) t->Color = on ? Theme::Ink : Theme::Muted;
            }
        }
    };
    Image* bg = Rounded(parent, Theme::Dark ? Theme::Bg2 : Theme::Track, 16, "Segmented");
    Object* o = &bg->Owner();
    Group<HorizontalLayout>(o, {4, 4, 4, 4}, 4, Align::UpperLeft, true, Rtl());
    auto s = std::make_shared<State>();
    s->Current = selected;
    s->OnChange = std::move(onChange);
    for (std::size_t i = 0; i < options.size(); ++i) {
        Image* pill = Rounded(o, Color::Clear(), 12, "Option");
        Group<VerticalLayout>(&pill->Owner(), {6, 6, 8, 8}, 0, Align::UpperLeft, true);
        Platform::Label* t = Label(&pill->Owner(), options[i], 13.5f, Theme::Muted, true, Align::MiddleCenter, true);
        s->Pills.push_back(Component::Ref(pill));
        s->Labels.push_back(Component::Ref(t));
        int index = static_cast<int>(i);
        // The index is captured by value, since the loop variable is gone by the time of a tap.
        // Tapping the option already chosen calls OnChange again.
        Tap(&pill->Owner(), [s, index] {
            s->Current = index;
            s->Paint();
            if (s->OnChange) s->OnChange(index);
        });
    }
    // Pills start clear and labels muted, so the initial choice becomes visible only here, once
    // all the handles are stored.
    s->Paint();
    return [s](int index) {
        s->Current = index;
        s->Paint();
    };
}

void UIX::Weekdays(Object* parent, const std::optional<std::vector<int>>& days,
                   std::function<void(std::vector<int>)> onChange) {
    struct State {
        std::vector<int> Chosen;
        std::function<void(std::vector<int>)> OnChange;
    };
    HorizontalLayout* row = Row(parent, 5);
    row->ExpandWidth = true;
    auto s = std::make_shared<State>();
    // No list and an empty list both start with no day chosen.
    s->Chosen = days.value_or(std::vector<int>{});
    s->OnChange = std::move(onChange);
    for (int day : Core::Loc::WeekOrder()) {
        Image* pill = Rounded(&row->Owner(), Theme::Track, 12, "Day");
        Size(&pill->Owner(), -1, 36, 1, -1, 0, 36);
        Platform::Label* t =
            Label(&pill->Owner(), Core::Loc::WeekdayLetter(day), 13.5f, Theme::Ink, true, Align::MiddleCenter, false);
        Stretch(&t->Owner());
        // Each day has its own paint closure reading the shared list. A tap changes just one day,
        // so repainting that pill alone is enough.
        auto paint = [s, day, p = Component::Ref(pill), l = Component::Ref(t)] {
            bool on = std::find(s->Chosen.begin(), s->Chosen.end(), day) != s->Chosen.end();
            if (Image* i = p.Get()) i->Color = on ? Theme::Accent : Theme::Track;
            if (Platform::Label* x = l.Get()) x->Color = on ? Theme::AccentInk : Theme::Ink;
        };
        paint();
        Tap(&pill->Owner(), [s, day, paint] {
            auto it = std::find(s->Chosen.begin(), s->Chosen.end(), day);
            if (it != s->Chosen.end())
                s->Chosen.erase(it);
            else
                s->Chosen.push_back(day);
            // Sorting is by day number, not by the order shown, so the callback's list does not
            // depend on the order of taps: 2 added to {1, 3} gives {1, 2, 3}. The callback
            // receives a copy.
            std::sort(s->Chosen.begin(), s->Chosen.end());
            paint();
            if (s->OnChange) s->OnChange(s->Chosen);
        });
    }
}

Platform::Label* UIX::Stepper(Object* parent, int value, int min, int max, int step,
                              std::function<std::string(int)> format, std::function<void(int)> onChange) {
    struct State {
        int V = 0, Min = 0, Max = 0, Step = 1;
        std::function<std::string(int)> Format;
        std::function<void(int)> OnChange;
        Handle<Platform::Label> Shown;
        std::string Text() const { return Format ? Format(V) : Core::Loc::Num(V); }
        // Does not check the range; both buttons limit the value before calling. OnChange also
        // runs when the limit leaves the value unchanged, as with a plus tap at Max.
        void Set(int v) {
            V = v;
            if (Platform::Label* t = Shown.Get()) t->Value = Text();
            if (OnChange) OnChange(V);
        }
    };
    HorizontalLayout* row = Row(parent, 10);
    Object* o = &row->Owner();
    auto s = std::make_shared<State>();
    s->Min = min;
    s->Max = max;
    // std::clamp requires the upper bound not to be below the lower, so a max under min is raised
    // to min: 5 and 3 give 5. The starting value is shown without calling OnChange.
    s->V = std::clamp(value, min, std::max(min, max));
    s->Step = step;
    s->Format = std::move(format);
    s->OnChange = std::move(onChange);
    Color soft = Theme::Soft(Theme::Accent, 0.14f);
    // The result stops at the limit rather than skipping the step: 7 with step 5 and Min 5 gives
    // 5, and plus then leads to 10, not 12.
    IconButton(o, "minus", [s] { s->Set(std::max(s->V - s->Step, s->Min)); }, Theme::Accent, 38, soft);
    Platform::Label* shown = Label(o, s->Text(), 17, Theme::Ink, true, Align::MiddleCenter, false);
    Size(&shown->Owner(), 0, -1, 1, -1, 60);
    // The minus button already exists but holds the shared State, so it finds the label through
    // this handle at tap time.
    s->Shown = Component::Ref(shown);
    IconButton(o, "plus", [s] { s->Set(std::min(s->V + s->Step, s->Max)); }, Theme::Accent, 38, soft);
    // Text written to this label by the caller does not change the stored value, and the next tap
    // overwrites it.
    return shown;
}

}  // namespace Tavrel::UI
