#include "core/Utf16.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "quillset/QuillDisplayText.h"
#include "ui/Art.h"
#include "ui/Theme.h"
#include "ui/UIX.h"

namespace Tavrel::UI {

using namespace Platform;

void UIX::Forget() {
    looked_ = false;
    regular_ = bold_ = nullptr;
    vazir_ = vazirBold_ = jp_ = nullptr;
    jpAsset_ = nullptr;
    fallbacked_.clear();
}

void UIX::FindTemplates() {
    if (looked_) return;
    looked_ = true;
    if (Resources* res = Art::Source()) {
        regular_ = res->Label(std::string(Art::Root) + "UI/Label");
        bold_ = res->Label(std::string(Art::Root) + "UI/LabelBold");
    }
    vazir_ = Art::LoadFont("Vazirmatn-Regular");
    vazirBold_ = Art::LoadFont("Vazirmatn-Bold");
    jp_ = Art::LoadFont("TavrelJP");
}

// The text library shapes and reorders whatever text the label is given, at its next layout.
// Until the label adapter of the text library is in, the label's own hook does it with the
// standard presentation forms.
void UIX::Shape(Platform::Label& label) {
    label.Preprocess = [](std::string_view text) -> std::string {
        if (text.empty()) return std::string();
        std::u16string shown = Quillset::QuillDisplayText::Prepare(Core::Utf16::From(text));
        return Core::Utf16::ToUtf8(shown);
    };
}

void UIX::AddJapanese(Platform::Label& label) {
    try {
        if (!jp_) return;
        FontAsset* asset = label.Font.get();
        if (!asset || fallbacked_.count(asset)) return;
        if (!jpAsset_) jpAsset_ = FontAsset::FromFont(*jp_);
        if (!jpAsset_) return;
        asset->Fallbacks.push_back(jpAsset_);
        fallbacked_.insert(asset);
    } catch (...) {
        // A label without the Japanese fallback still shows everything else.
    }
}

Platform::Label* UIX::Label(Object* parent, std::string_view text, float size, OptColor color, bool bold,
                            std::optional<Align> align, bool wrap, std::string_view name) {
    FindTemplates();
    const LabelTemplate* tpl = bold && bold_ ? bold_.get() : regular_.get();
    Object* o = New(name, parent);
    auto* t = o->Add<Platform::Label>();
    if (tpl) {
        Fonts::Apply(*t, *tpl, *Art::Source());
        Shape(*t);
    } else {
        Shape(*t);
        // One shared asset per font, as the adapter's font library keeps them.
        if (bold && vazirBold_)
            t->Font = Fonts::Named(*Art::Source(), Fonts::Bold);
        else if (vazir_)
            t->Font = Fonts::Named(*Art::Source(), Fonts::Regular);
        AddJapanese(*t);
    }
    t->RaycastTarget = false;
    t->RichText = true;
    t->FontSize = size;
    t->Color = color.value_or(Theme::Ink);
    t->Wrap = wrap;
    t->OverflowMode = wrap ? Platform::Label::Overflow::Visible : Platform::Label::Overflow::Ellipsis;
    t->Alignment = align.value_or(Rtl() ? Align::MiddleRight : Align::MiddleLeft);
    t->Margin = {};
    // Only a regular template standing in for a missing bold one needs the bold style.
    t->Style = bold && tpl && tpl == regular_.get() && !bold_ ? FontStyle::Bold : FontStyle::Normal;
    t->Value = std::string(text);
    return t;
}

Platform::Label* UIX::FlexLabel(Object* row, std::string_view text, float size, OptColor color, bool bold) {
    Platform::Label* t = Label(row, text, size, color, bold, std::nullopt, true, "Text");
    Size(&t->Owner(), 0, -1, 1, -1, 0, -1);
    return t;
}

}  // namespace Tavrel::UI
