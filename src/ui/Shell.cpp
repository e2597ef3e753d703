/*
 * Builds the app's frame on a canvas of its own and keeps a stack of screens and a list of open
 * modals in it. Push, Pop and SwitchTab change the stack; covered screens stay built but inactive,
 * and the top one decides whether the tab bar shows. Update passes the back key to Back, which
 * tries the newest modal, then the top screen, then the stack. OnChanged redraws after data
 * changes, while Rebuild builds every screen anew. Create has to come first, as the rest uses the
 * objects that BuildFrame makes.
 */
#include "ui/Shell.h"

#include <exception>

#include "app/App.h"
#include "core/Days.h"
#include "core/Db.h"
#include "core/SettingsV.h"
#include "core/TaskV.h"
#include "loc/Loc.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Raycaster.h"
#include "platform/Scene.h"
#include "ui/Art.h"
#include "ui/Companion.h"
#include "ui/Group.h"
#include "ui/Modal.h"
#include "ui/ScreenLink.h"
#include "ui/Slide.h"
#include "ui/Theme.h"
#include "ui/Toast.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {

// What a tab or request opens when the screen library does not provide that screen: an empty
// screen under the wanted class name, so the stack is never left empty.
class Missing : public View {
public:
    Missing(std::string name, bool tabRoot) : name_(std::move(name)), tabRoot_(tabRoot) {}
    std::string Name() const override { return name_; }
    bool IsTabRoot() const override { return tabRoot_; }
    void Build(Object*) override {}

private:
    std::string name_;
    bool tabRoot_;
};

// tabRoot matters only to Missing; a screen from the library answers IsTabRoot itself.
std::unique_ptr<View> Make(std::string_view name, bool tabRoot = false) {
    if (ScreenLink::MakeScreen)
        if (auto screen = ScreenLink::MakeScreen(name)) return screen;
    return std::make_unique<Missing>(std::string(name), tabRoot);
}

// The guardian tab shows unless the settings turn it off; without a host it shows.
bool VessaOn() { return !App::I() || App::Db().Settings().VessaEnabled(); }

// A screen's failing build is logged and the screen keeps what it built.
void BuildLogged(View& screen, Object* root, std::string_view where) {
    // Catching here lets Push go on to show the screen and Rebuild go on to the next one.
    try {
        screen.Build(root);
    } catch (const std::exception& e) {
        Log::Exception(where, e);
    } catch (...) {
        Log::Error(std::string(where) + ": unknown exception");
    }
}

}  // namespace

Shell* Shell::Create(Object* parent) {
    if (!parent) return nullptr;
    Object* o = parent->Scene().Create("Shell", parent);
    auto* shell = o->Add<Shell>();
    I = shell;
    shell->BuildFrame();
    if (App::I())
        App::AddChanged([] {
            if (I) I->OnChanged();
        });
    return shell;
}

// The platform draws and hit-tests only canvases at the roots of the scene, so the frame's canvas
// is a root of its own, owned by the shell (destroyed with it).
void Shell::BuildFrame() {
    Canvas = Scene().Create("Canvas");
    Canvas->Layer = UIX::Layer;
    auto* surface = Canvas->Add<Platform::Canvas>();
    surface->Reference = {420, 900};
    surface->Match = 0;
    surface->SortOrder = 100;
    surface->ReferencePixelsPerUnit = 100;
    Canvas->Add<Raycaster>();

    // Later siblings draw above earlier ones, so the background is made first and Fx and Overlay
    // last.
    bg_ = UIX::Img(Canvas, Art::White(), Theme::Bg, "Background");
    UIX::Stretch(&bg_->Owner());
    Safe = UIX::New("Safe", Canvas);
    Content = UIX::Stretch(UIX::New("Content", Safe), 0, 0, 0, TabHeight);
    tabs_ = UIX::New("Tabs", Safe);
    RectTransform& rt = tabs_->Rt();
    rt.SetAnchors({0, 0}, {1, 0});
    rt.Pivot = {0.5f, 0};
    rt.Position = {0, 0};
    rt.SizeDelta = {0, TabHeight};
    FxLayer = UIX::Stretch(UIX::New("Fx", Canvas));
    Overlay = UIX::Stretch(UIX::New("Overlay", Canvas));
    ApplySafeArea();
}

void Shell::ApplySafeArea() {
    const Platform::Screen& screen = Scene().Screen();
    lastSafe_ = screen.SafeArea();
    // The anchors are fractions of the screen: on 1080 x 2400, a safe area at y 60 and 2220 high
    // gives 0.025 to 0.95 upward. A size reported as 0 counts as 1 to avoid dividing by zero.
    float w = static_cast<float>(std::max(screen.Width(), 1));
    float h = static_cast<float>(std::max(screen.Height(), 1));
    RectTransform& rt = Safe->Rt();
    rt.SetAnchors({lastSafe_.X / w, lastSafe_.Y / h}, {(lastSafe_.X + lastSafe_.W) / w, (lastSafe_.Y + lastSafe_.H) / h});
    rt.Pivot = {0.5f, 0.5f};
    rt.Position = {0, 0};
    rt.SizeDelta = {0, 0};
}

float Shell::CanvasHeight() const {
    auto* surface = Canvas ? Canvas->Get<Platform::Canvas>() : nullptr;
    return surface ? surface->Size().Y : 900;
}

bool Shell::BackPressed() { return I && I->Scene().Input().BackPressed(); }

void Shell::Update() {
    if (!Safe) return;  // a frame is built only by Create
    if (!(Scene().Screen().SafeArea() == lastSafe_)) ApplySafeArea();
    if (BackPressed()) Back();
}

void Shell::OnDestroy() {
    if (I == this) {
        I = nullptr;
    }
    if (Canvas && !Canvas->Destroyed()) Canvas->Destroy();
}

void Shell::ShowTabsFor(const View& top) {
    bool root = top.IsTabRoot();
    tabs_->SetActive(root);
    RectTransform& rt = Content->Rt();
    rt.SetOffsetMin({rt.OffsetMin().X, root ? TabHeight : 0});
}

void Shell::Push(std::unique_ptr<View> screen, bool animate) {
    if (!screen) return;
    View* previous = Top();
    View& s = *screen;
    s.Shell = this;
    Object* root = UIX::Stretch(UIX::New(s.Name(), Content));
    auto* fill = root->Add<Image>();
    fill->Color = Theme::Bg;
    fill->RaycastTarget = true;  // touches never fall through to the screen below
    s.Root = root;
    // The screen joins the stack, with Shell and Root set, before it is built, so its Build and
    // OnShow already find it in place. s stays valid, as moving the pointer does not move the
    // view.
    stack_.push_back(std::move(screen));
    BuildLogged(s, root, "Shell.Push");
    s.OnShow();
    // The covered screen is only switched off, so Pop can bring it back without building it from
    // nothing.
    if (previous && previous->Root) previous->Root->SetActive(false);
    ShowTabsFor(s);
    if (s.IsTabRoot()) DrawTabs();
    if (animate) Slide::In(root, UIX::Rtl() ? -1 : +1);
}

void Shell::Pop() {
    if (stack_.size() < 2) return;
    // Held here until Pop ends, so the view outlives its removal and OnHide runs with the stack
    // already shortened.
    std::unique_ptr<View> top = std::move(stack_.back());
    stack_.pop_back();
    top->OnHide();
    if (top->Root) top->Root->Destroy();
    top->Root = nullptr;
    View& now = *stack_.back();
    if (now.Root) now.Root->SetActive(true);
    ShowTabsFor(now);
    // OnChanged redraws just the top screen and skips a hidden tab bar, so both may be stale when
    // they come back.
    if (now.RedrawOnChange()) now.Redraw();
    if (now.IsTabRoot()) DrawTabs();
}

// Leaves no screen at all; both callers push a new one straight away.
void Shell::ClearStack() {
    for (auto& screen : stack_) {
        screen->OnHide();
        if (screen->Root) screen->Root->Destroy();
        screen->Root = nullptr;
    }
    stack_.clear();
}

void Shell::SwitchTab(std::string_view tab) {
    // Set before the push, because Push draws the tab bar and DrawTabs marks the tab named by
    // tab_.
    tab_ = std::string(tab);
    ClearStack();
    Push(RootFor(tab), false);
}

std::unique_ptr<View> Shell::RootFor(std::string_view tab) {
    if (tab == "tasks") return Make("TasksScreen", true);
    if (tab == "focus") return Make("FocusScreen", true);
    if (tab == "vessa") return Make("VessaScreen", true);
    if (tab == "stats") return Make("StatsScreen", true);
    if (tab == "more") return Make("MoreScreen", true);
    return Make("TodayScreen", true);
}

void Shell::Back() {
    if (!modals_.empty()) {
        // The copy keeps the modal alive if closing takes it out of modals_.
        ModalPtr newest = modals_.back();
        newest->Close();
        return;
    }
    View* top = Top();
    if (top && top->OnBack()) return;
    if (stack_.size() >= 2) {
        Pop();
        return;
    }
    // With nothing left to go back to, the key sends the app to the background from today or
    // onboarding, and leads to today from another tab.
    if (tab_ == "today" || (top && top->Name() == "OnboardingScreen")) {
        try {
            if (ScreenLink::MoveTaskToBack) ScreenLink::MoveTaskToBack();
        } catch (...) {  // the system may refuse; nothing to tell the user
        }
        return;
    }
    SwitchTab("today");
}

void Shell::OnChanged() {
    // Loops over a copy, since a modal's reaction may open or close modals and so change modals_
    // meanwhile.
    std::vector<ModalPtr> open = modals_;
    for (auto& m : open) m->Changed();
    if (View* top = Top(); top && top->RedrawOnChange()) top->Redraw();
    if (tabs_->ActiveSelf()) DrawTabs();
}

void Shell::Rebuild() {
    bg_->Color = Theme::Bg;
    std::vector<ModalPtr> open = modals_;
    for (auto& m : open) m->Close();
    std::vector<View*> screens;
    for (auto& s : stack_) screens.push_back(s.get());
    for (View* s : screens) {
        if (!s->Root) continue;
        // The root itself stays, so its fill is recoloured by hand and only its children are built
        // again. A covered screen is switched on for its build and then put back to its former
        // state.
        bool active = s->Root->ActiveSelf();
        if (auto* fill = s->Root->Get<Image>()) fill->Color = Theme::Bg;
        s->Root->SetActive(true);
        UIX::Clear(s->Root);
        BuildLogged(*s, s->Root, "Shell.Rebuild");
        s->Root->SetActive(active);
    }
    DrawTabs();
}

void Shell::DrawTabs() {
    UIX::Clear(tabs_);
    Image* bar = UIX::Img(tabs_, Art::White(), Theme::Card, "Bar");
    UIX::Stretch(&bar->Owner());
    Image* edge = UIX::Img(tabs_, Art::White(), Theme::Line, "Edge");
    RectTransform& ert = edge->Owner().Rt();
    ert.SetAnchors({0, 1}, {1, 1});
    ert.Pivot = {0.5f, 0.5f};
    ert.Position = {0, 0};
    ert.SizeDelta = {0, 1};

    bool rtl = UIX::Rtl();
    auto* row = Group<HorizontalLayout>(&bar->Owner(), {}, 0, Align::MiddleCenter, true, rtl);
    row->ExpandHeight = true;
    bool vessa = VessaOn();
    for (std::size_t i = 0; i < TabIds.size(); ++i) {
        std::string_view id = TabIds[i];
        if (id == "vessa" && !vessa) continue;
        bool current = id == tab_;
        Object* cell = UIX::New("Tab", &bar->Owner());
        Group<VerticalLayout>(cell, Padding{0, 0, 8, 6}, 2, Align::MiddleCenter, false);
        Color tint = current ? Theme::Accent : Theme::Muted;
        Image* icon = UIX::Icon(cell, TabIcons[i], 24, tint);
        if (current) {
            Image* pill = UIX::Rounded(&icon->Owner(), Theme::Soft(Theme::Accent, 0.16f), 14, "Pill");
            UIX::Size(&pill->Owner())->IgnoreLayout = true;
            RectTransform& prt = pill->Owner().Rt();
            prt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            prt.Pivot = {0.5f, 0.5f};
            prt.Position = {0, 0};
            prt.SizeDelta = {56, 30};
            pill->Owner().SetAsFirstSibling();
        }
        UIX::Label(cell, Core::Loc::T("tab." + std::string(id)), 11.5f, tint, current, Align::MiddleCenter, false,
                   "Text");
        std::string tab(id);
        UIX::Tap(cell, [this, tab] {
            // Tapping the current tab with nothing above its root redraws it in place; otherwise
            // the stack is cleared and the tab starts afresh.
            if (tab == tab_ && stack_.size() == 1)
                stack_.front()->Redraw();
            else
                SwitchTab(tab);
        });
    }
}

void Shell::ShowHome() {
    SwitchTab("today");
    Companion::Greet(true);
}

void Shell::ShowOnboarding() {
    ClearStack();
    Push(Make("OnboardingScreen"), false);
}

void Shell::ShowAccount() {
    View* top = Top();
    // Redrawing avoids stacking a second account screen, and leaves onboarding in place.
    if (top && (top->Name() == "AccountScreen" || top->Name() == "OnboardingScreen"))
        top->Redraw();
    else
        Push(Make("AccountScreen"), true);
}

void Shell::OpenFromNotification(std::string_view kind, std::string_view taskId, std::string_view day) {
    if (View* top = Top(); top && top->Name() == "OnboardingScreen") return;
    if (kind == "timer") {
        Push(Make("TimerScreen"), true);
    } else if (kind == "goal") {
        // Switching first puts the more tab under the goals screen, so Back returns there.
        SwitchTab("more");
        Push(Make("GoalsScreen"), true);
    } else if (kind == "vessa") {
        if (VessaOn()) SwitchTab("vessa");
    } else {
        // Today opens whatever follows. The task's sheet is added only for a valid day and a task
        // that exists and has no completion for that day, as a notification may be older than the
        // data.
        SwitchTab("today");
        if (!App::I() || !ScreenLink::OpenTask || taskId.empty()) return;
        Core::Db* db = &App::Db();
        std::int32_t d = Core::Days::Parse(day);
        if (!Core::Days::IsValid(d)) return;
        auto task = db->Task(taskId);
        if (!task || db->CompletionFor(taskId, d)) return;
        ScreenLink::OpenTask(*task, d);
    }
}

void Shell::AskPhotoLater(const Core::TaskV& task, std::int32_t day) {
    Toast::Show(Core::Loc::T("task.photoRequired") + std::string(Core::Loc::Sep()) + task.Title(), "sparkles");
    if (ScreenLink::OpenTask) ScreenLink::OpenTask(task, day);
}

void Shell::Opened(const std::shared_ptr<Modal>& modal) { modals_.push_back(modal); }

void Shell::Closed(const Modal* modal) {
    for (auto it = modals_.begin(); it != modals_.end(); ++it)
        if (it->get() == modal) {
            // The loop has to end here, as erase invalidates the iterator.
            modals_.erase(it);
            return;
        }
}

}  // namespace Tavrel::UI
