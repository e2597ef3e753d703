/*
 * Carries a focus session from its screen to one of two ends. Build hands the countdown label, the
 * building picture and the bar to a FocusTick on the root, which updates them and calls Finish
 * when the time is up or Fail after too long an absence. Giving up reaches Fail too, through a
 * confirmation sheet. Both ends call Close first, so the earlier one wins and the later one
 * returns at once; then they settle the session with the engine, tell the service and pop the
 * screen.
 */
#include "ui/screens/FocusRunScreen.h"

#include <algorithm>
#include <string>

#include "app/App.h"
#include "app/Sync.h"
#include "core/Db.h"
#include "core/Days.h"
#include "core/J.h"
#include "core/Kinds.h"
#include "loc/Loc.h"
#include "platform/Align.h"
#include "platform/Scene.h"
#include "rules/City.h"
#include "rules/Engine.h"
#include "ui/Art.h"
#include "ui/CompanionView.h"
#include "ui/Confetti.h"
#include "ui/Fx.h"
#include "ui/Modal.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"
#include "ui/screens/FocusTick.h"

namespace Tavrel::UI {

using namespace Platform;
using Core::Json;
using Core::Loc;

namespace {

constexpr std::string_view LivePath = "/api/app/focus/live";

// The effect sprite, or the building icon when the picture is missing.
std::shared_ptr<Sprite> Picture(const std::string& name) {
    std::shared_ptr<Sprite> s = Art::Fx(name);
    return s ? s : Art::Icon("building-2");
}

// Scaffold and building get the same anchor, pivot and size, so the one created second lies
// exactly over the first. They are left out of the layout so that these anchors decide their
// place.
Image* StageImage(Object* stage, const std::string& sprite, std::string_view name) {
    Image* img = UIX::Img(stage, Picture(sprite), Color::White(), name);
    img->PreserveAspect = true;
    img->RaycastTarget = false;
    RectTransform& rt = img->Owner().Rt();
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.Pivot = {0.5f, 0};
    rt.SizeDelta = {150, 225};
    rt.Position = {0, 0};
    UIX::Size(&img->Owner())->IgnoreLayout = true;
    return img;
}

}  // namespace

// The body reads f_ and not the parameter, which has been moved from by then.
FocusRunScreen::FocusRunScreen(Core::FocusV session) : f_(std::move(session)) { EndAt = PlannedEnd(f_); }

// The minutes are widened to 64 bits before the multiplication, to match the Unix milliseconds
// they are added to. A 25-minute session ends 1,500,000 ms after its start.
std::int64_t FocusRunScreen::PlannedEnd(const Core::FocusV& f) {
    return f.StartedAt() + std::int64_t{f.Minutes()} * Core::Days::MsPerMinute;
}

std::string FocusRunScreen::Title() const { return Loc::T("focus.running"); }

// A null reply or one without a room sets -1, while a room without a count gives 0. A later reply
// therefore replaces what an earlier one left.
void FocusRunScreen::TakeLive(const Core::MapPtr& reply) {
    Core::MapPtr room = reply ? Core::J::Map(reply, "room") : nullptr;
    RoomCount = room ? static_cast<std::int32_t>(Core::J::Long(room, "count", 0)) : -1;
}

// The end is sent as an absolute time from PlannedEnd, the same value the countdown works towards.
void FocusRunScreen::PostStart(const Core::FocusV& session) {
    Core::MapPtr body = Json::NewMap();
    body->Set("state", std::string("start"));
    body->Set("minutes", std::int64_t{session.Minutes()});
    body->Set("endsAt", PlannedEnd(session));
    body->Set("room", session.Room());
    App::SyncService().Call("POST", std::string(LivePath), body,
                            [](bool, const Core::MapPtr& reply) { TakeLive(reply); });
}

void FocusRunScreen::PostEnd(bool done) {
    Core::MapPtr body = Json::NewMap();
    body->Set("state", std::string("end"));
    body->Set("done", done);
    App::SyncService().Call("POST", std::string(LivePath), body, nullptr);
}

void FocusRunScreen::Build(Object* body) {
    Header(body, Title(), false);
    VerticalLayout* column = Body(body, true, 14);
    column->ChildAlignment = Align::UpperCenter;
    Object* col = &column->Owner();
    // Keeps the display awake during the countdown; OnHide gives control back to the system
    // setting.
    Root->Scene().Screen().SleepTimeout = Platform::Screen::NeverSleep;

    float alpha = Theme::Dark ? 0.14f : 0.10f;
    VerticalLayout* cardLayout = UIX::Card(col, 20, 10, Theme::Soft(Theme::Accent, alpha), false);
    cardLayout->ChildAlignment = Align::UpperCenter;
    Object* card = &cardLayout->Owner();
    UIX::Label(card, Loc::T("focus.building", "name", Loc::T("bld." + f_.Building())), 15, Theme::Ink, true,
               Align::MiddleCenter);
    Object* stage = UIX::New("Stage", card);
    UIX::Size(stage, -1, 230, 1, -1, -1, 230);
    StageImage(stage, "city_scaffold", "Scaffold");
    // Created after the scaffold so that it covers it. It starts with a fill of 0 and the tick
    // raises it, so at half time half of the building hides the scaffold.
    Image* building = StageImage(stage, "city_" + f_.Building(), "Building");
    building->Kind = Image::Type::Filled;
    building->Fill = Image::FillMethod::Vertical;
    building->FillAmount = 0;
    Label* left = UIX::Label(card, "", 56, Theme::Ink, true, Align::MiddleCenter, false, "Left");
    Image* bar = UIX::Bar(card, 0, Theme::Accent, 10);
    if (!f_.Label().empty())
        UIX::Label(card, Loc::T("focus.forTaskN", "name", f_.Label()), 13, Theme::Muted, false, Align::MiddleCenter);
    if (!f_.Room().empty())
        UIX::Label(card, Loc::T("focus.inRoom", "room", f_.Room(), "n", std::max(1, RoomCount)), 13, Theme::Ok, true,
                   Align::MiddleCenter);

    std::string strict = App::Settings().FocusStrict() ? Loc::T("focus.strictOn", "s", Core::City::GraceSeconds)
                                                       : Loc::T("focus.strictOff");
    UIX::Label(col, strict, 12.5f, Theme::Muted, false, Align::MiddleCenter);
    if (App::Settings().Character())
        if (CompanionView* mascot = CompanionView::Create(col, 130, true)) mascot->SetRest("idle", "relaxed");
    UIX::Button(col, Loc::T("focus.giveUp"), [this] { GiveUp(); }, BtnStyle::Ghost, "x", 44, 15);

    // A tick already on the root is reused, so building again does not leave two of them counting.
    // Its pointers are set every time because they must name the widgets just created.
    auto* tick = Root->Get<FocusTick>();
    if (!tick) tick = Root->Add<FocusTick>();
    tick->Screen = this;
    tick->Left = left;
    tick->Fill = building;
    tick->Bar = bar;
}

// Going back opens the same confirmation as the button, so the session is not abandoned by one
// press.
bool FocusRunScreen::OnBack() {
    GiveUp();
    return true;
}

void FocusRunScreen::OnHide() {
    // Undoes the NeverSleep set in Build, which would otherwise outlast the session. Root is
    // checked because the screen may have none.
    if (Root) Root->Scene().Screen().SleepTimeout = Platform::Screen::SystemSetting;
    // The tick must not reach a screen that is gone.
    if (Root)
        if (auto* tick = Root->Get<FocusTick>()) tick->Screen = nullptr;
}

void FocusRunScreen::GiveUp() {
    // The sheet may outlive the screen, so it holds the session, not the screen.
    std::string id = f_.Id();
    // On confirmation the screen is searched for on the stack by session id. If the session ended
    // while the sheet was open and its screen was popped, nothing matches and nothing happens.
    Modal::Confirm(Loc::T("focus.giveUpTitle"), Loc::T("focus.giveUpText"), Loc::T("focus.giveUp"),
                   [id] {
                       UI::Shell* shell = UI::Shell::I;
                       if (!shell) return;
                       for (const auto& s : shell->Stack())
                           if (auto* run = dynamic_cast<FocusRunScreen*>(s.get()); run && run->f_.Id() == id) {
                               // Fail may pop the screen and so change the stack being walked; the
                               // return must follow directly, before the loop takes another step.
                               run->Fail("gave_up");
                               return;
                           }
                   },
                   true);
}

// Must run before anything else in Finish and Fail: the flag turns a second ending away, and the
// zero tells readers of EndAt that no end is pending.
void FocusRunScreen::Close() {
    closed_ = true;
    EndAt = 0;
}

void FocusRunScreen::Finish() {
    if (closed_) return;
    Close();
    // The host may have failed the session already (the user came back long after its end): that
    // one is no building, and the service hears that it did not end done.
    Core::DocPtr stored = App::Db().Get(std::string(Core::Kinds::Focus), f_.Id());
    // A session that is missing, deleted or already failed is not done: the engine does not finish
    // it, no sound or confetti plays, and reactions stays empty.
    bool done = stored && !stored->Deleted && Core::FocusV(stored).Status() != Core::FocusStatus::Failed;
    Core::Engine::Reactions reactions;
    if (done) reactions = App::Engine().FinishFocus(f_);
    PostEnd(done);
    if (done) {
        App::Sfx("sfx_level", 0.8f);
        Confetti::Burst(60);
    }
    // Popping destroys this screen: nothing of it is used after.
    UI::Shell* shell = Shell;
    // Pops only when this screen is on top, since with another one above it Pop would remove the
    // wrong screen.
    if (shell && shell->Top() == this) shell->Pop();
    Fx::Show(reactions);
    if (App::I()) App::I()->SyncSoon(1);
}

// The reason is passed on to the engine; "gave_up" comes from the sheet and "left" from the tick.
// The screen may be destroyed by the time this returns, so a caller must not use it afterwards.
void FocusRunScreen::Fail(std::string_view why) {
    if (closed_) return;
    Close();
    Fx::Show(App::Engine().FailFocus(f_, why));
    PostEnd(false);
    UI::Shell* shell = Shell;
    if (shell && shell->Top() == this) shell->Pop();
}

}  // namespace Tavrel::UI
