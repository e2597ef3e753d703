/*
 * Gives screens a shared frame, a fixed header above a scrolling column, and rebuilds a screen in
 * place. A Build calls Header, then Body, and fills the column that Body returns. Redraw empties
 * Root, runs the same Build on it and puts the first scroll view back at its old offset; until
 * Root is set it does nothing.
 */
#include "ui/View.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Canvas.h"
#include "platform/Layout.h"
#include "platform/ScrollView.h"
#include "platform/Space.h"
#include "ui/Art.h"
#include "ui/Group.h"
#include "ui/Shell.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

namespace {

// Depth first in child order, so an outer scroll view is found before one nested in it; o itself
// is not tested.
ScrollView* FirstScroll(const Object& o) {
    for (int i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        if (auto* view = c->Get<ScrollView>()) return view;
        if (auto* view = FirstScroll(*c)) return view;
    }
    return nullptr;
}

}  // namespace

std::string View::Name() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    // __cxa_demangle hands back malloc memory, hence std::free; when it fails, the raw name is
    // used.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : raw;
    // In "Tavrel::UI::AboutScreen" the last "::" is at 10, so the name starts at 12.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

HorizontalLayout* View::Header(Object* body, std::string_view title, bool back) {
    bool rtl = UIX::Rtl();
    Image* head = UIX::Img(body, Art::White(), Theme::Bg, "Header");
    RectTransform& rt = head->Owner().Rt();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.Pivot = {0.5f, 1};
    rt.Position = {0, 0};
    rt.SizeDelta = {0, 56};
    auto* row = Group<HorizontalLayout>(&head->Owner(), Padding{8, 12, 6, 6}, 6,
                                        rtl ? Align::MiddleRight : Align::MiddleLeft, false, rtl);
    Object* o = &head->Owner();
    if (back)
        UIX::IconButton(o, rtl ? "arrow-right" : "arrow-left", [this] {
            if (Shell) Shell->Pop();
        }, std::nullopt, 44);
    else
        UIX::Space(o, 0, 8);
    UIX::FlexLabel(o, title, 19, std::nullopt, true);
    return row;
}

VerticalLayout* View::Body(Object* body, bool withHeader, float spacing) {
    // The 56 left free at the top must match the height set in Header.
    Object* area = UIX::Stretch(UIX::New("Area", body), 0, withHeader ? 56 : 0, 0, 0);
    return UIX::Scroll(area, spacing);
}

// Only the scroll position survives a redraw: everything else is built again from the records.
void View::Redraw() {
    if (!Root) return;
    float kept = 0;
    if (ScrollView* view = FirstScroll(*Root))
        if (Object* content = view->Content.Get()) kept = content->Rt().Position.Y;
    UIX::Clear(Root);
    Build(Root);
    if (kept <= 0) return;
    // Searched again because Clear and Build have replaced the view found above.
    ScrollView* view = FirstScroll(*Root);
    Object* content = view ? view->Content.Get() : nullptr;
    if (!content) return;
    Object* top = Root;
    while (top->Parent()) top = top->Parent();
    if (auto* surface = top->Get<Platform::Canvas>()) surface->Apply();
    // The new content is laid out first; the old offset is set last, on the finished column.
    Layout::Rebuild(*top);
    content->Rt().Position.Y = kept;
}

}  // namespace Tavrel::UI
