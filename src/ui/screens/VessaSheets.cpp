// The urge and slip sheets of VessaScreen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppAudio.h"
#include "core/Clock.h"
#include "core/Ids.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "rules/Quits.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Breathe.h"
#include "ui/screens/SeqExt.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

// Shortens the step from a component to the object that owns it, which the builders below need as
// a parent.
Object* O(Component* c) { return &c->Owner(); }

// The id is worked out once, when the sheet is opened, and then copied into the sheet's callbacks.
// Selecting another tracker while a sheet is open therefore doesn't redirect what it logs.
std::string Fallback() { return VessaScreen::_selected.value_or(std::string(Core::Ids::LegacyQuit)); }

// Both anchors sit at the middle of the parent, so SizeDelta is the image's full width and height,
// whatever the size of the parent.
Image* Centred(Object* parent, const std::shared_ptr<Sprite>& sprite, Color color, std::string_view name, float size) {
    Image* img = UIX::Img(parent, sprite, color, name);
    RectTransform& rt = img->Owner().Rt();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Position = {0, 0};
    rt.SizeDelta = {size, size};
    return img;
}

// Builds the urge sheet from top to bottom. Choices gather in the shared state, and the engine is
// called only by the last button, so leaving the sheet in another way logs nothing here.
void UrgeBody(VerticalLayout* layout, const ModalPtr& modal, const std::string& quitId) {
    struct State {
        int Intensity = 3;
        std::string Note;
    };
    // Shared, because the callbacks run after this function has returned; each holds its own
    // reference to the same values.
    auto state = std::make_shared<State>();
    Object* body = O(layout);

    Object* breath = UIX::New("Breathe", body);
    UIX::Size(breath, -1, 190, 1, 0, -1, 190);
    Image* glow = Centred(breath, Art::Glow(), Theme::Soft(Theme::Sky, 0.5f), "Glow", 180);
    Image* circle = Centred(breath, Art::Circle(), Theme::Sky, "Circle", 120);
    // Shows the breathing-in text from the start; the Breathe component gets the label together
    // with the circle and the glow below.
    Label* word = UIX::Label(O(circle), Loc::T("sos.in"), 16, Color::White(), true, Align::MiddleCenter, false, "Word");
    UIX::Stretch(O(word));
    auto* b = breath->Add<Breathe>();
    b->Circle = O(circle);
    b->Glow = O(glow);
    b->Word = word;

    UIX::Label(body, Loc::T("sos.breathe"), 13, Theme::Muted, false, Align::MiddleCenter);
    UIX::Label(body, Loc::T("sos.steps"), 14.5f, Theme::Ink, false, Align::MiddleCenter);
    // Adds the tracker's own reason. An id without a stored tracker, or a tracker with an empty
    // reason, simply leaves the line out.
    if (auto quit = Core::Quits::Get(App::Db(), quitId); quit && !quit->Why().empty())
        UIX::Label(body, "\u00AB" + quit->Why() + "\u00BB", 14, Theme::Accent, true, Align::MiddleCenter, true, "Why");
    UIX::Label(body, Loc::T("sos.intensity"), 13, Theme::Muted, true);
    const std::vector<std::string> levels = {"1", "2", "3", "4", "5"};
    // Index 2 is preselected to match the default Intensity of 3. The two must change together,
    // since the callback runs only on a choice; it turns an index into a level by adding 1, so
    // index 4 becomes 5.
    UIX::Segmented(body, SeqExt::Select(levels, [](const std::string& s) { return Loc::DigitsOnly(s); }), 2,
                   [state](int i) { state->Intensity = i + 1; });
    UIX::Field(body, {}, Loc::T("sos.note"), [state] {
        Modal::AskText(Loc::T("sos.note"), state->Note, [state](std::string text) { state->Note = std::move(text); },
                       std::nullopt, true, 300);
    }, "pen-line");
    // The button's callback holds the sheet weakly so as not to keep it alive. If it is already
    // gone, only the closing is skipped and the urge is still logged.
    std::weak_ptr<Modal> weak = modal;
    UIX::Button(body, Loc::T("sos.beaten"), [weak, state, quitId] {
        // The sheet is told to close before the engine's result goes to Fx.
        if (ModalPtr m = weak.lock()) m->Close();
        Fx::Show(App::Engine().LogUrge(quitId, state->Intensity, state->Note));
    }, BtnStyle::Primary, "swords", 46, 16);
}

// Builds the slip sheet. It works like the urge sheet, but its fields also write the chosen values
// back into their labels, and nothing is stored before the save button.
void SlipBody(VerticalLayout* layout, const ModalPtr& modal, const std::string& quitId) {
    struct State {
        std::int64_t At = 0;
        std::string Trigger;
        std::string Note;
        // Handles instead of plain pointers: a picker can answer late, so each use asks for the
        // label again and skips it when there is none.
        Handle<Label> Time, TriggerText, NoteText;
        void ShowTime() const {
            if (Label* t = Time.Get()) t->SetText(Loc::DateTime(At, App::Clock()));
        }
    };
    auto state = std::make_shared<State>();
    // The default is the moment the sheet is built; choosing the first segment takes the time
    // afresh.
    state->At = App::Now();
    Object* body = O(layout);

    UIX::Label(body, Loc::T("q.resetKind"), 14, Theme::Ink);
    UIX::Label(body, Loc::T("slip.when"), 13, Theme::Muted, true);
    UIX::Segmented(body, {Loc::T("slip.now"), Loc::T("slip.earlier")}, 0, [state](int i) {
        if (i == 0) {
            state->At = App::Now();
            state->ShowTime();
            return;
        }
        const Core::Clock& clock = App::Clock();
        // Taken once for both pickers, so the proposed day and minute belong to the same moment
        // even if midnight passes between them. At changes only in the inner callback, so a day
        // without a time leaves the old value.
        std::int64_t now = App::Now();
        Modal::PickDate(Loc::T("slip.when"), clock.CalendarDay(now), [state, now](std::int32_t day) {
            Modal::PickTime(Loc::T("slip.when"), App::Clock().MinuteOfDay(now), [state, day](int minute) {
                // A time still to come is taken as now.
                state->At = std::min(App::Now(), App::Clock().UtcOf(day, minute));
                // Shows the value after the limit: at 09:00, picking 23:00 of the same day shows
                // 09:00.
                state->ShowTime();
            });
        }, false, Modal::NoDay, true);
    });
    state->Time = Component::Ref(UIX::Label(body, "", 13, Theme::Muted, false, std::nullopt, true, "When"));
    state->ShowTime();

    // Copied into the callbacks, where the order matters: a position in this list is also the
    // position in the list of translated options.
    std::vector<std::string> names(VessaScreen::Triggers.begin(), VessaScreen::Triggers.end());
    state->TriggerText = Component::Ref(UIX::Field(body, Loc::T("slip.trigger"), Loc::T("trig.none"), [state, names] {
        std::vector<std::string> options =
            SeqExt::Select(names, [](const std::string& n) { return Loc::T("trig." + n); });
        // An empty trigger is looked up as "none", at index 0, and "night" gives index 5. A name
        // that isn't in the list falls back to index 0.
        auto at = std::find(names.begin(), names.end(), state->Trigger.empty() ? "none" : state->Trigger);
        int selected = at == names.end() ? 0 : static_cast<int>(at - names.begin());
        Modal::Choose(Loc::T("slip.trigger"), options, selected, [state, names](int i) {
            // The index is used without a range check, so it must come from the options built
            // above.
            const std::string& name = names[static_cast<std::size_t>(i)];
            state->Trigger = name == "none" ? "" : name;
            if (Label* t = state->TriggerText.Get()) t->SetText(Loc::T("trig." + name));
        });
    }, "info"));
    // The dash stands for an empty note, both at first and after the text has been cleared; it is
    // never stored itself.
    state->NoteText = Component::Ref(UIX::Field(body, Loc::T("slip.note"), "\u2014", [state] {
        Modal::AskText(Loc::T("slip.note"), state->Note, [state](std::string text) {
            state->Note = std::move(text);
            if (Label* t = state->NoteText.Get()) t->SetText(state->Note.empty() ? "\u2014" : state->Note);
        }, std::nullopt, true, 500);
    }, "pen-line"));

    std::weak_ptr<Modal> weak = modal;
    UIX::Button(body, Loc::T("q.resetSave"), [weak, state, quitId] {
        if (ModalPtr m = weak.lock()) m->Close();
        // Uses the id captured when the sheet was opened and the time last shown, which is never
        // later than the moment it was set.
        Fx::Show(App::Engine().LogSlip(quitId, state->At, state->Trigger, state->Note, 0));
        Toast::Show(Loc::T("q.resetLogged"), "heart", Theme::Sky);
    }, BtnStyle::Ghost, "rotate-ccw", 46, 16);
}

}  // namespace

// The companion is called before the sheet opens, and the sheet is handed a callback that stops
// the voice. The slip sheet makes no such call and passes an empty callback.
void VessaScreen::Sos(const std::string& quitId) {
    Companion::Say("urge_sos", true);
    Modal::Sheet(Loc::T("sos.title"), [quitId](VerticalLayout* body, const ModalPtr& m) { UrgeBody(body, m, quitId); },
                 [] { AppAudio::StopVoice(); }, true);
}

void VessaScreen::Sos() { Sos(Fallback()); }

void VessaScreen::Slip(const std::string& quitId) {
    Modal::Sheet(Loc::T("q.resetTitle"), [quitId](VerticalLayout* body, const ModalPtr& m) { SlipBody(body, m, quitId); },
                 {}, true);
}

void VessaScreen::Slip() { Slip(Fallback()); }

}  // namespace Tavrel::UI
