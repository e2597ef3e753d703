/*
 * Builds bottom sheets and the ready-made dialogs that stand on them. Sheet makes the scrim, the
 * panel and the body, lets a build callback fill the body, then registers the modal with the
 * shell. Confirm, Choose and the pickers here are calls to Sheet with their own build callback,
 * whose buttons close the sheet first and then report the result. AskText goes to the native
 * prompt instead.
 */
#include "ui/Modal.h"

#include <algorithm>
#include <exception>

#include "app/Native.h"
#include "loc/Loc.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/SizeFitter.h"
#include "ui/Art.h"
#include "ui/Group.h"
#include "ui/Press.h"
#include "ui/Rise.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {

// Logs whatever a callback throws and carries on, so a failing build still leaves a sheet that is
// registered and can be closed.
template <class F>
void Logged(std::string_view where, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Log::Exception(where, e);
    } catch (...) {
        Log::Error(std::string(where) + ": unknown exception");
    }
}

// Compares two hex colours without regard to letter case, so "#FFaa00" equals "#ffAA00". The
// lengths are compared first because std::equal would otherwise read past a shorter b, and the
// casts matter because tolower is undefined for negative char values.
bool SameColor(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A picture centred in its cell at a fixed size.
Image* Centred(Object* parent, std::string_view icon, float size, Color tint) {
    Image* img = UIX::Img(parent, Art::Icon(icon), tint, "Icon");
    img->PreserveAspect = true;
    RectTransform& rt = img->Owner().Rt();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.Pivot = {0.5f, 0.5f};
    rt.Position = {0, 0};
    rt.SizeDelta = {size, size};
    return img;
}

}  // namespace

ModalPtr Modal::Sheet(std::string_view title, BuildFn build, std::function<void()> onClose, bool scroll) {
    // The constructor is private, which rules out make_shared. The modal must be owned by a
    // shared_ptr from the start, since Close relies on weak_from_this.
    ModalPtr m(new Modal());
    m->onClose_ = std::move(onClose);
    Shell* shell = Shell::I;
    if (!shell || !shell->Overlay) {
        // Being closed from the start makes Close return early, so onClose never runs for such a
        // sheet.
        m->closed_ = true;
        return m;
    }
    m->Root = UIX::Stretch(UIX::New("Modal", shell->Overlay));
    // Root is a plain pointer and cannot tell whether its object still exists; Close goes through
    // this handle, which can.
    m->root_ = m->Root->Ref();
    auto* scrim = m->Root->Add<Image>();
    scrim->Color = Theme::Scrim;
    scrim->RaycastTarget = true;
    UIX::Tap(m->Root, [m] { m->Close(); }, false, false);
    // The tap target here is the root of the whole sheet, so press feedback on it would act on the
    // panel as well.
    if (auto* press = m->Root->Get<Press>()) press->SetEnabled(false);

    Image* panel = UIX::Rounded(m->Root, Theme::Card, 26, "Sheet");
    m->Panel = &panel->Owner();
    // Its own do-nothing click handler keeps taps on the panel from reaching the scrim.
    panel->RaycastTarget = true;
    m->Panel->Add<Platform::Button>();
    RectTransform& rt = m->Panel->Rt();
    rt.SetAnchors({0, 0}, {1, 0});
    // With the pivot on its lower edge the panel grows upward as the size fitter follows its
    // content. Of the bottom padding of 42, 26 lies below the screen, which leaves 16 in view
    // under the last item.
    rt.Pivot = {0.5f, 0};
    rt.SizeDelta = {0, 0};
    rt.Position = {0, -Hidden};  // the lower rounded corners lie below the screen
    Group<VerticalLayout>(m->Panel, Padding{18, 18, 10, 42}, 10, Align::UpperCenter, true);
    m->Panel->Add<SizeFitter>()->Vertical = SizeFitter::Fit::Preferred;

    auto* gripRow = UIX::Row(m->Panel, 0, std::nullopt, "Row");
    gripRow->ChildAlignment = Align::MiddleCenter;
    Image* grip = UIX::Rounded(&gripRow->Owner(), Theme::Line, 3, "Grip");
    UIX::Fixed(&grip->Owner(), 44, 5);

    if (!title.empty()) {
        Object* head = &UIX::Row(m->Panel, 8)->Owner();
        UIX::FlexLabel(head, title, 18, Theme::Ink, true);
        UIX::IconButton(head, "x", [m] { m->Close(); }, Theme::Muted, 36);
    }

    if (scroll) {
        Object* area = UIX::New("Area", m->Panel);
        m->Body = UIX::Scroll(area, 10, Padding{2, 2, 2, 8});
        Logged("Modal.Sheet", [&] { build(m->Body, m); });
        // The body is measured at the panel's width, so the whole frame is laid out first (sized to
        // the screen, for a sheet opened before the first frame).
        if (auto* surface = shell->Canvas->Get<Platform::Canvas>()) surface->Apply();
        Layout::Rebuild(*shell->Canvas);
        float h = Layout::Preferred(m->Body->Owner(), 1);
        // The area is as tall as its content up to the limit. On a canvas 800 high MaxArea gives
        // 0.86 * 800 - 120 = 568: a body of 300 gets 300, and one of 900 gets 568 and scrolls.
        UIX::Size(area, -1, std::min(h, MaxArea(shell->CanvasHeight())), -1, 0);
    } else {
        // Without scrolling no height limit applies; the panel simply follows the body.
        m->Body = UIX::Column(m->Panel, 10);
        Logged("Modal.Sheet", [&] { build(m->Body, m); });
    }

    // By now build has returned or its exception has been logged, so the shell is handed a sheet
    // whose body is in place.
    shell->Opened(m);
    m->Panel->Add<Rise>();
    return m;
}

void Modal::Close() {
    if (closed_) return;
    ModalPtr keep = weak_from_this().lock();  // the shell may hold the last reference
    // Set before anything else is called, so a Close that comes back in through the shell or the
    // close handler returns at once.
    closed_ = true;
    if (Shell::I) Shell::I->Closed(this);
    if (Object* root = root_.Get()) root->Destroy();
    // Moved to a local so that its captures are released when this returns, even if someone still
    // holds the modal. It runs last, when the shell has already been told, so it may open another
    // sheet.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    if (onClose) Logged("Modal.Close", onClose);
}

// Runs the handler given to OnChanged, if there is one. Close does not clear it, so a holder of a
// closed sheet can still trigger it.
void Modal::Changed() {
    if (onChanged_) Logged("Modal.Changed", onChanged_);
}

ModalPtr Modal::Confirm(std::string_view title, std::string_view text, std::string_view ok,
                        std::function<void()> onOk, bool danger) {
    return Sheet(title, [text = std::string(text), ok = std::string(ok), onOk = std::move(onOk), danger](
                            VerticalLayout* body, const ModalPtr& m) {
        Object* b = &body->Owner();
        if (!text.empty()) UIX::Label(b, text, 15, Theme::Ink, false, std::nullopt, true);
        UIX::Space(b, 6);
        Object* row = &UIX::Row(b, 10)->Owner();
        auto* cancel = UIX::Button(row, Core::Loc::T("cancel"), [m] { m->Close(); }, BtnStyle::Ghost);
        auto* yes = UIX::Button(row, ok, [m, onOk] {
            // Closing comes first so that onOk may open a sheet of its own; Cancel only closes,
            // and the caller hears nothing.
            m->Close();
            if (onOk) onOk();
        }, danger ? BtnStyle::Danger : BtnStyle::Primary);
        UIX::Size(&cancel->Owner(), 0, -1, 1);
        UIX::Size(&yes->Owner(), 0, -1, 1);
    });
}

// A selected index outside the options, such as -1, marks no row. The icons and hints are matched
// to options by index and may be shorter or hold empty texts; those rows just go without.
ModalPtr Modal::Choose(std::string_view title, const std::vector<std::string>& options, int selected,
                       std::function<void(int)> onPick, const std::optional<std::vector<std::string>>& icons,
                       const std::optional<std::vector<std::string>>& hints) {
    // The build callback can borrow the arguments by reference because Sheet runs it before
    // returning. The tap handlers outlive this call, so they capture copies.
    return Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        for (int i = 0; i < static_cast<int>(options.size()); ++i) {
            bool on = i == selected;
            auto* row = UIX::Row(&body->Owner(), 12, Padding{10, 10, 12, 12});
            Object* r = &row->Owner();
            auto* fill = r->Add<Image>();
            UIX::Radius(fill, 14);
            fill->Color = on ? Theme::Soft(Theme::Accent, 0.12f) : Color{0, 0, 0, 0};
            if (icons && i < static_cast<int>(icons->size()) && !(*icons)[i].empty())
                UIX::Icon(r, (*icons)[i], 22, Theme::Accent);
            auto* column = UIX::Column(r, 2);
            UIX::Size(&column->Owner(), 0, -1, 1, -1, 0);
            UIX::Label(&column->Owner(), options[i], 15.5f, Theme::Ink, on);
            if (hints && i < static_cast<int>(hints->size()) && !(*hints)[i].empty())
                UIX::Label(&column->Owner(), (*hints)[i], 12.5f, Theme::Muted);
            if (on) UIX::Icon(r, "check", 20, Theme::Accent);
            UIX::Tap(r, [m, onPick, i] {
                m->Close();
                if (onPick) onPick(i);
            });
        }
    });
}

void Modal::AskText(std::string_view title, std::string_view value, std::function<void(std::string)> onOk,
                    const std::optional<std::string>& hint, bool multiline, int max, bool number, bool password) {
    Native::Prompt(std::string(title), std::string(value), hint, multiline, max, number, password,
                   [onOk = std::move(onOk)](std::string text) {
                       if (onOk) onOk(std::move(text));
                   },
                   nullptr);
}

// The current icon's tile is filled with the full color and the others with a pale tint of it. A
// list that is given but empty yields an empty grid; Art::TaskIcons is used only when no list is
// given.
ModalPtr Modal::PickIcon(std::string_view title, std::string_view current, Color color,
                         std::function<void(std::string)> onPick, const std::optional<std::vector<std::string>>& icons) {
    return Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        Object* grid = &UIX::Grid(&body->Owner(), {52, 52}, {8, 8}, 6)->Owner();
        auto tile = [&](std::string_view name) {
            bool on = name == current;
            Image* t = UIX::Rounded(grid, on ? color : Theme::Soft(color, 0.14f), 16, "I");
            Centred(&t->Owner(), name, 28, on ? Theme::On(color) : color);
            // The name is copied into a string because the view may point into the caller's list,
            // which need not exist any more at the tap.
            UIX::Tap(&t->Owner(), [m, onPick, name = std::string(name)] {
                m->Close();
                if (onPick) onPick(name);
            });
        };
        if (icons)
            for (const auto& name : *icons) tile(name);
        else
            for (std::string_view name : Art::TaskIcons) tile(name);
    });
}

// The caller gets the palette's own spelling of the color, whatever case current had. A current
// color outside the palette leaves every disc unmarked.
ModalPtr Modal::PickColor(std::string_view title, std::string_view current, std::function<void(std::string)> onPick) {
    return Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        Object* grid = &UIX::Grid(&body->Owner(), {52, 52}, {10, 10}, 6)->Owner();
        for (std::string_view hex : Theme::Palette) {
            Color c = Theme::Hex(hex);
            Image* disc = UIX::Img(grid, Art::Circle(), c, "C");
            if (SameColor(hex, current)) Centred(&disc->Owner(), "check", 26, Theme::On(c));
            UIX::Tap(&disc->Owner(), [m, onPick, hex = std::string(hex)] {
                m->Close();
                if (onPick) onPick(hex);
            });
        }
    });
}

ModalPtr Modal::PickNumber(std::string_view title, int value, int min, int max, int step,
                           std::function<std::string(int)> format, std::function<void(int)> onPick) {
    // Shared by the stepper and the OK button, both of which outlive this call. It starts at
    // value, so OK without a step returns value as it was given.
    auto picked = std::make_shared<int>(value);
    return Sheet(title, [&](VerticalLayout* body, const ModalPtr& m) {
        UIX::Stepper(&body->Owner(), value, min, max, step, format, [picked](int v) { *picked = v; });
        UIX::Button(&body->Owner(), Core::Loc::T("ok"), [m, picked, onPick] {
            m->Close();
            if (onPick) onPick(*picked);
        });
    });
}

}  // namespace Tavrel::UI
