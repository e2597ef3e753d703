#include <algorithm>

#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "quillset/QuillFont.h"
#include "quillset/QuillFontLibrary.h"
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
    templated_.clear();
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

// The label's adapter of the text library: it picks the font asset for the text's script and
// shapes and reorders whatever text the label is given, at its next layout.
Quillset::QuillFont* UIX::Adapter(Platform::Label& label, std::shared_ptr<const FontFile> font) {
    auto* q = label.Owner().Add<Quillset::QuillFont>();
    if (font) q->SetFont(std::move(font));
    return q;
}

// A template's text component comes with its adapter set to the template's font, the template's
// fallbacks behind that font's shared asset.
void UIX::FromTemplate(Platform::Label& label, const LabelTemplate& tpl) {
    auto* q = Adapter(label, Art::LoadFont(tpl.Font));
    auto asset = q->Rebuild();
    if (!asset || templated_.count(asset.get())) return;
    templated_.insert(asset.get());
    for (const auto& name : tpl.Fallbacks) {
        auto file = Art::LoadFont(name);
        auto fallback = file ? Quillset::QuillFontLibrary::Load(file) : nullptr;
        if (fallback && fallback != asset &&
            std::find(asset->Fallbacks.begin(), asset->Fallbacks.end(), fallback) == asset->Fallbacks.end())
            asset->Fallbacks.push_back(fallback);
    }
}

void UIX::AddJapanese(Quillset::QuillFont& adapter) {
    try {
        if (!jp_) return;
        auto shared = adapter.Rebuild();
        FontAsset* asset = shared.get();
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
        FromTemplate(*t, *tpl);
    } else {
        // No font is set when neither Persian face loaded.
        Quillset::QuillFont* q = Adapter(*t, bold && vazirBold_ ? vazirBold_ : vazir_);
        AddJapanese(*q);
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
    t->Style = bold && !bold_ && tpl ? FontStyle::Bold : FontStyle::Normal;
    t->Value = std::string(text);
    return t;
}

Platform::Label* UIX::FlexLabel(Object* row, std::string_view text, float size, OptColor color, bool bold) {
    Platform::Label* t = Label(row, text, size, color, bold, std::nullopt, true, "Text");
    Size(&t->Owner(), 0, -1, 1, -1, 0, -1);
    return t;
}

}  // namespace Tavrel::UI
