/*
 * Edits one quit in a draft and stores it on request. The constructor copies the existing document
 * or starts a new one, and the fields read and write draft_ through q_. Text and picker answers
 * set a value and redraw, while steppers and switches just set it. The stored quit stays as it was
 * until Save hands the draft to the engine, so leaving without saving drops the edits. Typed costs
 * pass through Latin and ParseCost first.
 */
#include "ui/screens/QuitEditor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/App.h"
#include "core/Clock.h"
#include "loc/Loc.h"
#include "rules/Engine.h"
#include "rules/Quits.h"
#include "ui/Companion.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"
#include "ui/screens/Typed.h"
#include "ui/screens/VessaScreen.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Loc;

namespace {

Object* O(Component* c) { return &c->Owner(); }

// Invariant "0.##".
std::string Plain(double v) {
    char buf[64];
    // Two decimals are written, then trailing zeros and a bare point are cut: 12.50 gives 12.5 and
    // 3.00 gives 3. The point stops the loop, so 100.00 keeps the zeros of 100.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

QuitEditor::QuitEditor(const std::optional<Core::QuitV>& existing, const std::optional<std::string>& title,
                       const std::optional<std::string>& icon)
    : isNew_(!existing),
      draft_(existing ? existing->D->Copy() : App::Engine().NewDoc("quit", "q")),
      q_(draft_) {
    // An existing quit keeps its own values; the title and icon passed in count for a new one
    // alone.
    if (!isNew_) return;
    q_.SetTitle(title.value_or(""));
    q_.SetIcon(icon.value_or("shield-check"));
    q_.SetColor("#5FD0FF");
    q_.SetStart(App::Now());
    q_.SetGoalDays(30);
    q_.SetDiscreet(true);
    q_.SetOnHome(true);
    // The count serves as the next position: with three quits already there, the new one gets 3.
    q_.SetOrder(static_cast<double>(Core::Quits::All(App::Db(), true).size()));
}

// Rewrites Arabic-Indic and Persian digits and decimal marks as ASCII, working on UTF-8 bytes. DB
// B1 DB B2 D9 AB DB B5 becomes 12.5. Other bytes are copied unchanged and left for ParseCost to
// refuse.
std::string QuitEditor::Latin(std::string_view text) {
    std::string out;
    std::string s = Typed::Trim(text);
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(s[i]);
        // A comma is read as a decimal point, not as grouping: 1,5 becomes 1.5, while 1,234.5
        // becomes 1.234.5, which ParseCost turns into 0.
        if (a == ',') {
            out += '.';
            continue;
        }
        // U+0660..U+0669 and U+066B are D9 A0..A9 and D9 AB; U+06F0..U+06F9 are DB B0..B9.
        if (i + 1 < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[i + 1]);
            if (a == 0xD9 && b >= 0xA0 && b <= 0xA9) {
                out += static_cast<char>('0' + (b - 0xA0));
                // Steps over the second byte of the pair, which would otherwise be copied as a
                // stray character.
                ++i;
                continue;
            }
            if (a == 0xD9 && b == 0xAB) {
                out += '.';
                ++i;
                continue;
            }
            if (a == 0xDB && b >= 0xB0 && b <= 0xB9) {
                out += static_cast<char>('0' + (b - 0xB0));
                ++i;
                continue;
            }
        }
        out += static_cast<char>(a);
    }
    return out;
}

// Gives a cost between 0 and MostCost, and 0 for text that is not wholly a number. The result can
// therefore go straight into the draft.
double QuitEditor::ParseCost(std::string_view text) {
    std::string latin = Latin(text);
    std::string_view s = latin;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus. After +-5
    // loses its plus, the minus fails the test below and the result is 0.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, and would take "nan" and "inf" as numbers.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Requiring the whole text to be used refuses 12abc, which would otherwise count as 12. A
    // number too large for a double is reported in ec and gives 0 as well.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
    if (negative) v = -v;
    // A negative amount ends at the lower bound, so -5 gives 0.
    return std::clamp(v, 0.0, MostCost);
}

void QuitEditor::Build(Object* body) {
    auto* head = Header(body, Loc::T(isNew_ ? "q.newTitle" : "q.editTitle"), true);
    UIX::Button(O(head), Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 38, 14);
    Object* column = O(Body(body, true, 12));
    Color c = Theme::Parse(q_.Color(), Theme::Sky);

    Object* name = O(UIX::Card(column, 14, 10));
    name->SetName("Name");
    UIX::Field(name, Loc::T("q.what"), q_.Title(), [this] {
        Modal::AskText(Loc::T("q.whatPrompt"), q_.Title(), [this](std::string text) {
            q_.SetTitle(Typed::Trim(text));
            Redraw();
        }, Loc::T("q.whatHint"), false, MaxTitle);
    }, "pen-line");
    Object* look = O(UIX::Row(name, 8));
    UIX::Badge(look, q_.Icon(), c, 44);
    UIX::Button(look, Loc::T("te.icon"), [this, c] {
        std::vector<std::string> icons(VessaScreen::QuitIcons.begin(), VessaScreen::QuitIcons.end());
        Modal::PickIcon(Loc::T("te.icon"), q_.Icon(), c, [this](std::string icon) {
            q_.SetIcon(icon);
            Redraw();
        }, icons);
    }, BtnStyle::Soft, {}, 36, 13);
    UIX::Button(look, Loc::T("te.color"), [this] {
        Modal::PickColor(Loc::T("te.color"), q_.Color(), [this](std::string color) {
            q_.SetColor(color);
            Redraw();
        });
    }, BtnStyle::Soft, {}, 36, 13);

    Object* time = O(UIX::Card(column, 14, 10));
    time->SetName("Time");
    UIX::Field(time, Loc::T("q.startAt"), q_.Start() < 1 ? "\u2014" : Loc::DateTime(q_.Start(), App::Clock()),
               [this] { PickStart(); }, "calendar", Loc::T("q.startHint"));
    UIX::Label(time, Loc::T("vessa.goalDays"), 13, Theme::Muted, true);
    // The clamp affects what is shown; the draft keeps its own number until the stepper is used.
    UIX::Stepper(time, std::clamp(q_.GoalDays(), 1, 2000), 1, 2000, 1, [](int n) { return Loc::T("daysN", "n", n); },
                 [this](int n) { q_.SetGoalDays(n); });

    Object* worth = O(UIX::Card(column, 14, 10));
    worth->SetName("Worth");
    UIX::CardHead(worth, Loc::T("q.worth"), "coins", Theme::Gold);
    UIX::Label(worth, Loc::T("q.worthHint"), 12.5f, Theme::Muted);
    double cost = q_.CostPerDay();
    // Zero stands for no cost: the field shows a dash and the prompt opens empty. ParseCost gives
    // 0 for an emptied answer, so clearing the text removes the cost.
    UIX::Field(worth, Loc::T("q.cost"), cost > 0 ? VessaScreen::Money(cost, q_.Currency()) : "\u2014", [this, cost] {
        Modal::AskText(Loc::T("q.cost"), cost > 0 ? Plain(cost) : "", [this](std::string text) {
            q_.SetCostPerDay(ParseCost(text));
            Redraw();
        }, "0", false, MaxCost);
    }, "coins");
    UIX::Field(worth, Loc::T("q.currency"), q_.Currency().empty() ? "\u2014" : q_.Currency(), [this] {
        Modal::AskText(Loc::T("q.currency"), q_.Currency(), [this](std::string text) {
            q_.SetCurrency(Typed::Trim(text));
            Redraw();
        }, Loc::T("q.currencyHint"), false, MaxCurrency);
    }, "tag");
    UIX::Label(worth, Loc::T("q.minutes"), 13, Theme::Muted, true);
    UIX::Stepper(worth, q_.MinutesPerDay(), 0, 1440, 5,
                 [](int n) { return n == 0 ? std::string("\u2014") : Loc::T("minutesN", "n", n); },
                 [this](int n) { q_.SetMinutesPerDay(n); });

    Object* why = O(UIX::Card(column, 14, 10));
    why->SetName("Reason");
    UIX::Field(why, Loc::T("q.why"), q_.Why(), [this] {
        Modal::AskText(Loc::T("q.whyPrompt"), q_.Why(), [this](std::string text) {
            q_.SetWhy(text);
            Redraw();
        }, std::nullopt, true, MaxWhy);
    }, "heart");
    UIX::SwitchRow(why, Loc::T("q.onHome"), {}, q_.OnHome(), [this](bool on) { q_.SetOnHome(on); });
    UIX::SwitchRow(why, Loc::T("vessa.discreet"), Loc::T("q.discreetHint"), q_.Discreet(),
                   [this](bool on) { q_.SetDiscreet(on); });

    // A new quit is not stored yet, so it has nothing to archive or delete.
    if (!isNew_) {
        Object* keep = O(UIX::Card(column, 14, 8));
        keep->SetName("Keep");
        UIX::Button(keep, Loc::T(q_.Archived() ? "te.unarchive" : "te.archive"), [this] {
            // Archiving goes through Save, so other edits in the draft are stored with it and the
            // screen closes.
            q_.SetArchived(!q_.Archived());
            Save();
        }, BtnStyle::Ghost, "package-open", 42, 14);
        UIX::Button(keep, Loc::T("delete"), [this] {
            Modal::Confirm(Loc::T("confirmDelete"), Loc::T("confirmDeleteText", "name", q_.Title()), Loc::T("delete"),
                           [this] {
                               App::Engine().Remove("quit", draft_->Id);
                               if (Shell) Shell->Pop();
                           }, true);
        }, BtnStyle::Danger, "trash-2", 42, 14);
    }
    UIX::Button(column, Loc::T("save"), [this] { Save(); }, BtnStyle::Primary, "check", 46, 16);
}

void QuitEditor::PickStart() {
    const Core::Clock& clock = App::Clock();
    // A draft without a start opens the pickers at the current moment. The start is written after
    // both the day and the time are chosen, so giving up at either step leaves it unchanged.
    std::int64_t s = q_.Start() > 0 ? q_.Start() : App::Now();
    Modal::PickDate(Loc::T("q.startAt"), clock.CalendarDay(s), [this, s](std::int32_t day) {
        Modal::PickTime(Loc::T("ae.time"), App::Clock().MinuteOfDay(s), [this, day](int minute) {
            // A start in the future is pulled back to now: choosing 23:00 today at 14:00 stores
            // 14:00.
            q_.SetStart(std::min(App::Now(), App::Clock().UtcOf(day, minute)));
            Redraw();
        });
    }, false, Modal::NoDay, true);
}

void QuitEditor::Save() {
    // A blank title stops here with the screen still open, so the draft can be completed.
    if (Typed::Blank(q_.Title())) {
        Toast::Show(Loc::T("q.needName"), "info", Theme::Warn);
        return;
    }
    App::Engine().Save(draft_);
    if (isNew_) {
        Companion::Say("quit_new");
        // Makes the new quit the selected one on the other screen, by the id its draft already
        // has.
        VessaScreen::_selected = draft_->Id;
    }
    Toast::Show(Loc::T("saved"), "check", Theme::Ok);
    // Leaving comes last, after the draft's id and the other members have been used.
    if (Shell) Shell->Pop();
}

}  // namespace Tavrel::UI
