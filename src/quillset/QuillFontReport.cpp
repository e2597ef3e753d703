/*
 * Diagnoses one label's font setup as plain text. Update waits for the delay and then runs Build,
 * which stores what Compose returns in report_ and hands it to the log and to Show as the two
 * flags ask. Compose follows the chain from component to font, baked bytes, font asset and joiner,
 * and stops early with its own conclusion when the component or the asset is absent. Show draws
 * whatever report_ holds, so it has to come after Compose, and its button leads back to Build.
 */
#include "quillset/QuillFontReport.h"

#include <cstdio>
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "quillset/QuillFontBytes.h"
#include "quillset/QuillMesh.h"
#include "quillset/QuillUtf8.h"

namespace Quillset {

using namespace Tavrel::Platform;

namespace {
// Puts a comma wherever the number of digits still to come is a multiple of three: in 1234567 that
// is before index 1 (six left) and index 4 (three left), giving 1,234,567. The i > 0 test keeps
// 123456 from starting with a comma.
std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void TrimEnd(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Depth-first search, parent before children. A component with a font ends the search at once; one
// without a font is only noted in first, and the search goes on below it. Since first is shared by
// the whole recursion, it keeps the earliest such component.
QuillFont* Walk(Object* o, QuillFont*& first) {
    if (auto* q = o->Get<QuillFont>()) {
        if (q->Font()) return q;
        if (!first) first = q;
    }
    for (int i = 0; i < o->ChildCount(); ++i)
        if (QuillFont* found = Walk(o->Child(i), first)) return found;
    return nullptr;
}
}  // namespace

// The delay in Update counts from this moment, not from the start of the scene's clock.
void QuillFontReport::Start() { startedAt_ = Scene().Time().Now(); }

void QuillFontReport::Update() {
    // Calling Build by hand before the delay is over also sets built_, so the timed build is then
    // skipped.
    if (!built_ && Scene().Time().Now() - startedAt_ >= 0.5) Build();
}

void QuillFontReport::Build() {
    // Set before composing, so that an exception further down does not make Update try again on
    // every call.
    built_ = true;
    report_ = Compose();
    if (writeToLog) Log::Info(report_);
    if (showOnScreen) Show();
}

QuillFont* QuillFontReport::FindFirst() const {
    QuillFont* first = nullptr;
    auto& scene = Scene();
    // All roots share first, so a component without a font in an early root gives way to one with
    // a font in a later root. It is returned only when no component has a font, and null means
    // there is no component at all.
    for (int i = 0; i < scene.RootCount(); ++i)
        if (QuillFont* found = Walk(scene.Root(i), first)) return found;
    return first;
}

// Works on UTF-16 units, not whole characters: U+1F600 is printed as its two surrogates, D83D
// DE00.
std::string QuillFontReport::Codepoints(const std::u16string& text) {
    std::string out;
    // A unit is at most FFFF, so four digits, the space and the terminator need six bytes.
    char buffer[16];
    for (char16_t c : text) {
        if (c == u' ') {
            out += "· ";
            continue;
        }
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
        out += buffer;
    }
    TrimEnd(out);
    return out;
}

// Writes one entry per UTF-16 unit in the same order as Codepoints, so the two report lines can be
// read against each other. A source named by the joiner wins; otherwise "-" means the asset has
// the character, or that there is no asset to ask, and MISSING means the asset lacks it.
std::string QuillFontReport::Sources(const std::u16string& shaped, QuillFontJoiner* joiner, FontAsset* asset) {
    if (!joiner) return "(no joiner)";
    std::string out;
    for (char16_t c : shaped) {
        if (c == u' ') out += "· ";
        else if (const char* source = joiner->SourceOf(c)) out += std::string(source) + " ";
        else if (!asset || asset->HasCharacter(c)) out += "- ";
        else out += "MISSING ";
    }
    TrimEnd(out);
    return out;
}

// The order of the tests matters: each return names the first obstacle, from the build's abilities
// through the font file to the rules inside it. Bytes are no help while glyphs cannot be added by
// index, so that is asked first.
std::string QuillFontReport::Verdict(const QuillBytes& bytes, QuillFontJoiner* joiner) {
    if (!QuillFontJoiner::CanRasterizeByGlyphIndex())
        return "VERDICT: the build stripped the text engine's add-glyph-by-index operation, so the font's\n"
               "own shapes cannot be registered. Keep the font asset type from being stripped, or lower\n"
               "the stripping level.";
    if (!bytes || bytes->empty())
        return "VERDICT: the font file is not in this build, so the joining rules could not be\n"
               "read and every shape came from the legacy presentation block. Run\n"
               "'Quillset ▸ Bake Fonts For Build' and build again.";
    if (joiner && joiner->Joined() && joiner->Joined()->HasJoiningFeatures())
        return "VERDICT: joining is working from the font's own rules. Anything still wrong is in\n"
               "the font itself or in the text, not in the setup.";
    return "VERDICT: the file is here but carries no OpenType joining rules for Arabic, so\n"
           "the legacy block is all there is. This font cannot do better — try one that\n"
           "has a GSUB table, such as Vazirmatn or Noto Sans Arabic.";
}

std::string QuillFontReport::Compose() {
    std::string r = "Quillset — report\n";
    r += "platform      : desktop   screen " + std::to_string(Scene().Screen().Width()) + "x" +
         std::to_string(Scene().Screen().Height()) + "\n";
    // An assigned label wins over the search. Either way the component may have no font, so the
    // lines below have to cope with a null one.
    QuillFont* q = label ? label : FindFirst();
    if (!q) {
        r += "label         : NONE FOUND — no Quill Font component is in this scene.\n\n"
             "That is the whole answer: nothing is shaping anything. Add a Quill Font\n"
             "to the label and give it the .ttf.";
        return r;
    }
    r += "label         : " + q->Owner().Name() + "\n";
    const QuillFont::FontRef& font = q->Font();
    r += "font          : " + (font ? font->Name : std::string("NONE — the component has no font, so it does nothing")) + "\n";
    const QuillFontBytesTable* table = QuillFontBytes::Table();
    r += table ? "baked table   : present, " + std::to_string(table->Rows().size()) + " font(s)\n"
               : "baked table   : MISSING — run 'Bake Fonts For Build', or build again\n";
    // The lookup takes the font by reference, so a missing font must be turned into null bytes
    // here.
    QuillBytes baked = font ? QuillFontBytes::For(*font) : nullptr;
    r += baked ? "baked bytes   : found, " + Grouped(baked->size()) + " bytes\n" : "baked bytes   : NOT FOUND for this font\n";
    r += QuillFontJoiner::CanRasterizeByGlyphIndex()
             ? "glyph adder   : available\n"
             : "glyph adder   : STRIPPED — the text engine's add-glyph-by-index operation was removed from this build\n";
    const QuillFont::Asset& asset = q->FontAsset();
    r += "font asset    : " + (asset ? asset->Name : std::string("NOT BUILT")) + "\n";
    // Verdict judges bytes and a joiner that are both reached through the asset, so without one
    // the conclusion is drawn here from the baked bytes alone.
    if (!asset) {
        r += "\nWithout a font asset the text engine failed to rasterize this font at all,\n"
             "so nothing of this package is running on this label — it is left on\n"
             "whatever asset the scene serialized, unshaped.\n\n";
        r += baked ? "VERDICT: the bytes ARE in this build, so a version with the build-side rescue\n"
                     "(2.1.8 or newer) would have recovered. Update the package."
                   : "VERDICT: the importer kept the font's NAME instead of its outlines, and there\n"
                     "are no baked bytes to fall back on. Turn on the import option that keeps the\n"
                     "font data, run 'Quillset ▸ Bake Fonts For Build' and build the app again.";
        return r;
    }
    r += "characters    : " + std::to_string(asset->Characters().size()) + "\n";
    // This can succeed where the baked lookup above failed, because a registered provider and the
    // asset's own bytes are tried before the baked ones.
    QuillBytes bytes = QuillFontSource::BytesFor(asset.get());
    r += bytes ? "font bytes    : found, " + Grouped(bytes->size()) + " bytes\n"
               : "font bytes    : NOT FOUND  ← the font's own joining rules cannot be read\n";
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset);
    bool read = joiner && joiner->Joined() && joiner->Joined()->HasJoiningFeatures();
    r += std::string("joining rules : ") + (read ? "READ" : "NOT READ") + "\n";
    if (joiner && !joiner->Problem().empty()) r += "problem       : " + joiner->Problem() + "\n";
    // An empty sample falls back to the label's current text; when that is empty too, the sample
    // section is left out.
    std::u16string text = QuillUtf8::To16(sample.empty() && q->Label() ? q->Label()->Value : sample);
    if (!text.empty()) {
        // Preparation may replace and reorder characters, so "out" need not match "in" position by
        // position. Sources is given the prepared text because those are the characters drawn.
        std::u16string prepared = QuillMesh::Prepare(text, asset);
        r += "\nin            : " + Codepoints(text) + "\n";
        r += "out           : " + Codepoints(prepared) + "\n";
        r += "where from    : " + Sources(prepared, joiner, asset.get()) + "\n";
    }
    r += "\n" + Verdict(bytes, joiner);
    return r;
}

// The report drawn over the scene: white text on a dark box, and a button that builds it again.
void QuillFontReport::Show() {
    // Without this, each Refresh would put another panel on top of the last.
    if (panel_) {
        panel_->Destroy();
        panel_ = nullptr;
    }
    Object* parent = &Owner();
    panel_ = Scene().Create("QuillFontReport", parent);
    // Anchors in opposite corners with a zero size delta stretch the panel over its whole parent.
    panel_->Rt().SetAnchors({0, 0}, {1, 1});
    panel_->Rt().SizeDelta = {0, 0};
    // The examined label's font draws the report where no default font is set.
    QuillFont* examined = label ? label : FindFirst();
    // The examined component's asset is preferred; the default serves when there is no component
    // or it has no asset.
    std::shared_ptr<FontAsset> font = examined && examined->FontAsset() ? examined->FontAsset() : FontAsset::Default();
    // Anchor and pivot are both the top left corner. Callers give y as a distance downwards, which
    // is negated here: 24 becomes -24.
    auto topLeft = [](Object* o, float x, float y, float w, float h) {
        o->Rt().SetAnchors({0, 1}, {0, 1});
        o->Rt().Pivot = {0, 1};
        o->Rt().Position = {x, -y};
        o->Rt().SizeDelta = {w, h};
    };
    Object* textObj = Scene().Create("Text", panel_);
    auto* text = textObj->Add<Tavrel::Platform::Label>();
    text->Value = report_;
    text->Font = font;
    text->FontSize = static_cast<float>(size);
    text->Alignment = Align::UpperLeft;
    text->Wrap = false;
    text->RichText = false;
    text->Color = Color::White();
    // Measured only once font, size and wrapping are set, since the result depends on them.
    Vec2 measured = text->GetPreferredValues(report_);
    Object* box = Scene().Create("Box", panel_);
    // The box is created after the text because it needs the measured size, so it is moved to the
    // front of the siblings to lie behind the text.
    box->SetSiblingIndex(0);
    box->Add<Image>()->Color = Color::Black().WithAlpha(0.82f);
    // The box starts 12 before the text and is 24 larger, which leaves a margin of 12 on every
    // side. It ends at measured.Y + 36, so the button at measured.Y + 42 sits 6 below it.
    topLeft(box, 12, 12, measured.X + 24, measured.Y + 24);
    topLeft(textObj, 24, 24, measured.X, measured.Y);
    Object* refresh = Scene().Create("Refresh", panel_);
    refresh->Add<Image>()->Color = Color::White();
    topLeft(refresh, 24, measured.Y + 42, 140, 40);
    refresh->Add<Button>()->AddListener([this] { Build(); });
    Object* caption = Scene().Create("Label", refresh);
    caption->Rt().SetAnchors({0, 0}, {1, 1});
    caption->Rt().SizeDelta = {0, 0};
    auto* c = caption->Add<Tavrel::Platform::Label>();
    c->Value = "Refresh";
    c->Font = font;
    c->FontSize = static_cast<float>(size);
    c->Alignment = Align::MiddleCenter;
    c->Color = Color::Black();
}

}  // namespace Quillset
