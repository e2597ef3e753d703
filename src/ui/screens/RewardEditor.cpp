/*
 * Edits a shop reward on a draft document. The controls built by Build write to the draft through
 * its view, and nothing reaches the engine until Save accepts the title and hands the draft over.
 * Deleting goes to the engine directly after a confirmation, and both ways out end by popping the
 * screen.
 */
#include "ui/screens/RewardEditor.h"

#include <string>
#include <utility>

#include "app/App.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Typed.h"

namespace Tavrel::UI {

using Core::Loc;
using Platform::Object;

namespace {

// The setters on the view write into the document it wraps, which is why returning doc alone
// carries the defaults along.
Core::DocPtr DraftOf(const std::optional<Core::RewardV>& existing) {
    if (existing) return existing->D->Copy();
    Core::DocPtr doc = App::Engine().NewDoc("reward", "w");
    Core::RewardV r(doc);
    r.SetCost(200);
    r.SetIcon("gift");
    r.SetRepeatable(true);
    return doc;
}

}  // namespace

// The view wraps the draft, so draft_ must be declared before r_ in the class: members are
// initialised in declaration order.
RewardEditor::RewardEditor(std::optional<Core::RewardV> existing)
    : isNew_(!existing), draft_(DraftOf(existing)), r_(draft_) {}

void RewardEditor::Build(Object* body) {
    Platform::HorizontalLayout* head = Header(body, Loc::T(isNew_ ? "re.titleNew" : "re.titleEdit"), true);
    UIX::Button(&head->Owner(), Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 38, 14);
    Object* column = &Body(body, true, 12)->Owner();

    Object* card = &UIX::Card(column, 14, 10)->Owner();
    UIX::Field(
        card, Loc::T("re.name"), r_.Title(),
        [this] {
            Modal::AskText(Loc::T("re.namePrompt"), r_.Title(), [this](std::string answer) {
                r_.SetTitle(Typed::Trim(answer));
                // The screen does not redraw on data changes, and a draft edit is not a stored
                // change anyway, so the new title shows only through this call.
                Redraw();
            }, std::nullopt, false, 80);
        },
        "gift");
    Object* look = &UIX::Row(card, 8)->Owner();
    UIX::Badge(look, r_.Icon(), Theme::Accent, 44);
    UIX::Button(
        look, Loc::T("te.icon"),
        [this] {
            Modal::PickIcon(Loc::T("te.icon"), r_.Icon(), Theme::Accent, [this](std::string icon) {
                r_.SetIcon(icon);
                Redraw();
            });
        },
        BtnStyle::Soft, {}, 36, 13);
    UIX::Label(card, Loc::T("re.cost"), 13, Theme::Muted, true);
    UIX::Stepper(
        card, r_.Cost(), MinCost, MaxCost, CostStep, [](int v) { return Loc::T("coinsN", "n", v); },
        [this](int v) { r_.SetCost(v); });
    UIX::SwitchRow(card, Loc::T("re.repeatable"), {}, r_.Repeatable(), [this](bool on) { r_.SetRepeatable(on); });

    // A new reward has no stored record to remove, so it gets no delete button.
    if (!isNew_) {
        UIX::Button(
            column, Loc::T("delete"),
            [this] {
                std::string id = draft_->Id;
                // The question names the draft's title, which may be a rename not yet saved; the
                // removal itself goes by id.
                Modal::Confirm(
                    Loc::T("confirmDelete"), Loc::T("confirmDeleteText", "name", r_.Title()), Loc::T("delete"),
                    [this, id] {
                        App::Engine().Remove("reward", id);
                        if (Shell) Shell->Pop();
                    },
                    true);
            },
            BtnStyle::Danger, "trash-2", 42, 14);
    }
    UIX::Button(column, Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 46, 16);
}

// A blank title keeps the screen open with the draft untouched, so the user can correct it and
// save again.
void RewardEditor::Save() {
    if (Typed::Blank(r_.Title())) {
        Toast::Show(Loc::T("te.needName"), "info", Theme::Warn);
        return;
    }
    App::Engine().Save(draft_);
    Toast::Show(Loc::T("saved"), "check", Theme::Ok);
    // Popping comes last because it takes this screen off the stack, and nothing after it may rely
    // on the members.
    if (Shell) Shell->Pop();
}

}  // namespace Tavrel::UI
