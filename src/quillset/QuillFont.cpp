/*
 * Chooses a font for the label's text and hands the label that text already shaped and in visual
 * order. LateUpdate runs Apply, which rescans a changed text, applies another asset when the
 * winning script or rule changes, and ends in Reshape. Reshape keeps its result in shapedText8_
 * and marks the label dirty; the label's hook then reaches PreprocessText, which returns that
 * cache. Wrapped right-to-left text goes through ByLine, which finds its breaks by trial layouts
 * on the same label, so measuring_ has to be set while they run.
 */
#include "quillset/QuillFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Object.h"
#include "platform/Space.h"
#include "quillset/QuillBidi.h"
#include "quillset/QuillFontJoiner.h"
#include "quillset/QuillFontLibrary.h"
#include "quillset/QuillLog.h"
#include "quillset/QuillMesh.h"
#include "quillset/QuillRichText.h"
#include "quillset/QuillUtf8.h"

namespace Quillset {

using Tavrel::Platform::TextInfo;

// The label's hook: a type of its own, so that the label can be asked whether this is its hook.
struct QuillFont::Hook {
    // Not owned; OnDisable takes the hook off the label so that this pointer is not used
    // afterwards.
    QuillFont* owner;
    std::string operator()(std::string_view text) const { return owner->PreprocessText(text); }
};

namespace {
// The tolerance is relative, one millionth of the larger magnitude: 200 and 200.0001 differ by
// less than 0.0002 and count as equal. The denormal floor covers values at or next to zero.
bool Near(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::max(scale * 1e-6f, 8 * std::numeric_limits<float>::denorm_min());
}
}  // namespace

bool QuillFont::LineTerms::Same(const LineTerms& o) const {
    if (!Near(Width, o.Width) || !Near(Height, o.Height) || !Near(Size, o.Size) || !Near(Low, o.Low) ||
        !Near(High, o.High) || !Near(Character, o.Character) || !Near(Word, o.Word))
        return false;
    // Margins are compared together by squared distance; 1e-10 means that they lie less than 1e-5
    // apart.
    double margins = 0;
    for (std::size_t k = 0; k < 4; ++k) margins += double(Margin[k] - o.Margin[k]) * double(Margin[k] - o.Margin[k]);
    return margins < 1e-10 && Style == o.Style && Wraps == o.Wraps && Asset == o.Asset;
}

// Without a label or a font Apply returns early and rebuild_ stays set, so a later LateUpdate
// completes the change.
void QuillFont::SetFont(FontRef value) {
    font = std::move(value);
    rebuild_ = true;
    Apply(true);
}

void QuillFont::SetOutlineWidth(float width) {
    // NaN is replaced first because clamp's comparisons would not catch it.
    outlineWidth = std::clamp(std::isnan(width) ? 0.f : width, 0.f, 1.f);
    Style();
}

void QuillFont::SetOutlineColor(Tavrel::Platform::Color color) {
    outlineColor = color;
    Style();
}

QuillFont::Asset QuillFont::Rebuild() {
    Apply(true);
    return asset_;
}

// Nothing is applied here: rebuild_ makes the next Apply take its full path, and the cleared scan
// makes it count votes again, since the rules may have changed.
void QuillFont::Validate() {
    outlineWidth = std::clamp(std::isnan(outlineWidth) ? 0.f : outlineWidth, 0.f, 1.f);
    rebuild_ = true;
    haveShaped_ = false;
    sourceText_.clear();
    sourceText8_.clear();
    scannedValid_ = false;
}

std::string QuillFont::PreparedText() {
    if (!label_) label_ = Owner().Get<Tavrel::Platform::Label>();
    if (!label_ || !font) return {};
    if (!fixRightToLeft) return label_->Value;
    return QuillUtf8::To8(Prepare(QuillUtf8::To16(label_->Value)));
}

std::u16string QuillFont::Prepare(const std::u16string& text) {
    if (PerLine(text)) return ByLine(text);
    return QuillMesh::Prepare(text, asset_);
}

std::string QuillFont::PreprocessText(std::string_view text) {
    // Trial layouts lay out text already reordered, of the direction last set.
    if (measuring_) return std::string(text);
    // The text goes out in visual order: a right-to-left paragraph ends on its left.
    if (label_) label_->RightToLeft = fixRightToLeft && QuillBidi::IsRightToLeftParagraph(QuillUtf8::To16(text));
    if (!fixRightToLeft || text.empty()) return std::string(text);
    // The cache is used only for exactly the text last reshaped, because only that one has its
    // line breaks worked out. Another text is prepared without them until Apply sees it.
    if (haveShaped_ && text == sourceText8_) return shapedText8_;
    return QuillUtf8::To8(QuillMesh::Prepare(QuillUtf8::To16(text), asset_));
}

void QuillFont::SetAssetOnly(const Asset& asset) {
    if (!label_) label_ = Owner().Get<Tavrel::Platform::Label>();
    if (label_) label_->Font = asset;
}

std::int32_t QuillFont::LaidLines(const std::u16string& text) {
    TextInfo info;
    if (!Measure(text, 0, info) || info.CharacterCount == 0) return 0;
    return info.LineCount;
}

void QuillFont::OnEnable() {
    label_ = Owner().Get<Tavrel::Platform::Label>();
    Apply(true);
}

void QuillFont::OnDisable() {
    // A hook installed by something else stays in place.
    if (label_ && IsHook()) {
        label_->Preprocess = nullptr;
        Regenerate();
    }
}

void QuillFont::LateUpdate() { Apply(false); }

bool QuillFont::IsHook() const {
    if (!label_) return false;
    const Hook* hook = label_->Preprocess.target<Hook>();
    return hook && hook->owner == this;
}

void QuillFont::Regenerate() {
    if (!label_) return;
    label_->HavePropertiesChanged = true;
    label_->SetVerticesDirty();
    label_->SetLayoutDirty();
}

// With force the text is rescanned and rebuilt even if nothing changed. Otherwise the label's text
// is compared with the last one scanned, and the UTF-16 conversion is made only when needed.
void QuillFont::Apply(bool force) {
    if (!label_) label_ = Owner().Get<Tavrel::Platform::Label>();
    if (!label_ || !font) return;
    const std::string& now = label_->Value;
    bool textChanged = !scannedValid_ || now != scanned_;
    std::u16string text = textChanged || force ? QuillUtf8::To16(now) : std::u16string();
    if (force || textChanged) {
        scanned_ = now;
        scannedValid_ = true;
        Rescan(text);
    }
    // Font, rule and asset still hold, so only the outline and the text need a look. An unchanged
    // text is passed as sourceText_, which lets Reshape go on with pending retries and layout
    // checks.
    if (!force && !rebuild_ && specific_ == applied_ && rule_ == appliedRule_ && asset_ &&
        label_->Font == asset_) {
        Style();
        Reshape(textChanged ? text : sourceText_);
        return;
    }
    Asset asset = QuillFontLibrary::Load(FontFor(specific_));
    // A failed load leaves applied_ and rebuild_ as they were, so a pending change is tried again
    // on the next call.
    if (!asset) return;
    applied_ = specific_;
    appliedRule_ = rule_;
    rebuild_ = false;
    if (label_->Font != asset) {
        label_->Font = asset;
        AddFallbacks(*asset);
    }
    asset_ = asset;
    Style();
    if (!IsHook()) {
        label_->Preprocess = Hook{this};
        Regenerate();
    }
    // The text is built afresh for the asset now applied.
    sourceText_.clear();
    sourceText8_.clear();
    haveShaped_ = false;
    // Text is still empty here when only rebuild_ or a changed font led to this path, and is
    // converted now.
    Reshape(text.empty() ? QuillUtf8::To16(now) : text);
}

// Decides rule_ and specific_ by majority. A character goes to the first usable rule that claims
// it and then gives no script vote.
void QuillFont::Rescan(const std::u16string& text) {
    rule_ = -1;
    script_ = specific_ = QuillScript::None;
    if (text.empty()) return;
    votes_.fill(0);
    if (!scripts.empty()) ruleVotes_.assign(scripts.size(), 0);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(text.size()); ++i) {
        std::int32_t cp = QuillScripts::CodepointAt(text, i);
        bool claimed = false;
        for (std::size_t r = 0; r < scripts.size() && !claimed; ++r) {
            if (scripts[r].IsUsable() && scripts[r].Claims(cp)) {
                ++ruleVotes_[r];
                claimed = true;
            }
        }
        if (claimed) continue;
        QuillScript s = QuillScripts::SpecificOf(cp);
        if (s != QuillScript::None) ++votes_[static_cast<std::size_t>(s)];
    }
    QuillScript best = QuillScript::None;
    std::int32_t bestCount = 0;
    for (QuillScript s : PrecedenceOrder) {
        std::int32_t c = votes_[static_cast<std::size_t>(s)];
        // Strictly greater, so a tie stays with the earlier script of PrecedenceOrder: 3 Arabic
        // and 3 Latin votes give Arabic. A rule then needs 4 votes to win.
        if (c > bestCount) best = s, bestCount = c;
    }
    if (votes_[static_cast<std::size_t>(QuillScript::Other)] > bestCount)
        best = QuillScript::Other, bestCount = votes_[static_cast<std::size_t>(QuillScript::Other)];
    // The second bound matters when the rules were removed: ruleVotes_ is not reassigned for an
    // empty list and may hold old counts.
    for (std::size_t r = 0; r < ruleVotes_.size() && r < scripts.size(); ++r)
        if (ruleVotes_[r] > bestCount) rule_ = static_cast<std::int32_t>(r), bestCount = ruleVotes_[r];
    specific_ = rule_ >= 0 ? QuillScript::None : best;
    script_ = QuillScripts::Group(specific_);
}

// A winning rule with a font comes first, then the script's slot, then the main font. The result
// refers to a member and is valid only while the slots and rules stay unchanged.
const QuillFont::FontRef& QuillFont::FontFor(QuillScript s) const {
    if (rule_ >= 0 && static_cast<std::size_t>(rule_) < scripts.size() && scripts[static_cast<std::size_t>(rule_)].font)
        return scripts[static_cast<std::size_t>(rule_)].font;
    auto slot = [this](const FontRef& f) -> const FontRef& { return f ? f : font; };
    switch (s) {
        case QuillScript::Latin: return slot(latin);
        case QuillScript::Arabic: return slot(persianArabic);
        case QuillScript::Cjk: return slot(japaneseChineseKorean);
        case QuillScript::Cyrillic: return slot(cyrillic);
        case QuillScript::Emoji: return slot(emoji);
        // These three try their own slot, then the shared one, then the main font.
        case QuillScript::Japanese: return japanese ? japanese : slot(japaneseChineseKorean);
        case QuillScript::Chinese: return chinese ? chinese : slot(japaneseChineseKorean);
        case QuillScript::Korean: return korean ? korean : slot(japaneseChineseKorean);
        default: return font;
    }
}

// Appends the fonts of all slots and rules after the fallbacks already there, emoji first. The
// asset itself and assets already listed are skipped, so repeated calls or one font in two slots
// add no duplicates.
void QuillFont::AddFallbacks(Tavrel::Platform::FontAsset& asset) {
    auto add = [&asset](const FontRef& f) {
        if (!f) return;
        Asset fallback = QuillFontLibrary::Load(f);
        if (!fallback || fallback.get() == &asset) return;
        if (std::find(asset.Fallbacks.begin(), asset.Fallbacks.end(), fallback) != asset.Fallbacks.end()) return;
        asset.Fallbacks.push_back(std::move(fallback));
    };
    for (const FontRef* f : {&emoji, &font, &persianArabic, &japanese, &chinese, &korean, &japaneseChineseKorean,
                             &cyrillic, &latin})
        add(*f);
    for (const QuillFontRule& r : scripts) add(r.font);
}

// The platform's labels draw their outline themselves; no material is copied.
void QuillFont::Style() {
    if (!label_ || !asset_) return;
    // Until a width above zero has been set, the label's own outline is left alone. After the
    // first write zero is written too, or the outline could not be removed again.
    if (!wroteOutline_ && outlineWidth == 0) return;
    if (wroteOutline_ && wroteWidth_ == outlineWidth && wroteColor_ == outlineColor) return;
    wroteOutline_ = true;
    wroteWidth_ = outlineWidth;
    wroteColor_ = outlineColor;
    label_->OutlineWidth = outlineWidth;
    label_->OutlineColor = outlineColor;
    label_->UpdateMeshPadding();
    Regenerate();
}

// Wrapped right-to-left lines.

bool QuillFont::PerLine(const std::u16string& text) const {
    return fixWrappedLines && label_ && !text.empty() && label_->Wrap && QuillBidi::ContainsRightToLeft(text);
}

QuillFont::LineTerms QuillFont::TermsNow() const {
    LineTerms t;
    if (!label_) return t;
    // An auto-sized label also depends on its height and size limits, and its current size is a
    // result of the fit, so -1 stands in its place. For a fixed size the height is left at 0, so a
    // change of height alone causes no rebuild.
    t.Width = Tavrel::Platform::Space::RectOf(label_->Owner()).W;
    if (label_->AutoSize) {
        t.Height = Tavrel::Platform::Space::RectOf(label_->Owner()).H;
        t.Size = -1;
        t.Low = label_->FontSizeMin;
        t.High = label_->FontSizeMax;
    } else {
        t.Size = label_->FontSize;
    }
    t.Character = label_->CharacterSpacing;
    t.Word = label_->WordSpacing;
    t.Margin = {label_->Margin.Left, label_->Margin.Top, label_->Margin.Right, label_->Margin.Bottom};
    t.Style = label_->Style;
    t.Wraps = label_->Wrap;
    t.Asset = asset_.get();
    return t;
}

float QuillFont::Room() const {
    if (!label_) return 0;
    return Tavrel::Platform::Space::RectOf(label_->Owner()).W - label_->Margin.Left - label_->Margin.Right;
}

float QuillFont::SlackStep() const {
    // At font size 20 the first step is 7 units.
    if (label_ && label_->FontSize > 0) return 0.35f * label_->FontSize;
    return 1;
}

std::int32_t QuillFont::Lines(const std::u16string& text) {
    if (text.empty()) return 0;
    return 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), u'\n'));
}

// Slack widens the right margin, so lines break earlier than the real width asks. Value and margin
// are put back after the catch block, so a failed layout restores them as well.
bool QuillFont::Measure(const std::u16string& text, float slack, TextInfo& info) {
    if (!label_) return false;
    std::string oldText = label_->Value;
    auto oldMargin = label_->Margin;
    bool ok = true;
    measuring_ = true;
    try {
        if (slack > 0) label_->Margin.Right += slack;
        info = label_->GetTextInfo(QuillUtf8::To8(text));
    } catch (...) {
        QuillLog::Swallowed("QuillFont: a trial layout failed and gives no line breaks");
        ok = false;
    }
    if (!(label_->Margin == oldMargin)) label_->Margin = oldMargin;
    if (label_->Value != oldText) label_->Value = std::move(oldText);
    measuring_ = false;
    return ok;
}

std::vector<std::int32_t> QuillFont::LineBreaksOf(const std::u16string& shaped, float slack) {
    TextInfo info;
    if (!Measure(shaped, slack, info) || info.LineCount < 2) return {};
    std::vector<std::int32_t> starts;
    for (std::int32_t line = 0; line < info.LineCount && line < static_cast<std::int32_t>(info.LineFirst.size()); ++line) {
        int first = info.LineFirst[static_cast<std::size_t>(line)];
        if (first < 0 || first >= static_cast<int>(info.Source.size())) return {};
        std::int32_t at = line == 0 ? 0 : info.Source[static_cast<std::size_t>(first)];
        if ((!starts.empty() && at <= starts.back()) || at >= static_cast<std::int32_t>(shaped.size())) return {};
        starts.push_back(at);
    }
    return starts;
}

// Appends the shaped paragraph and returns its line count, 1 for an empty one. Breaks are shifted
// to positions in the joined text, and the first is left out as it is no cut: offset 10 with
// breaks {0, 8, 15} adds 18 and 25 and returns 3.
std::int32_t QuillFont::Paragraph(std::u16string& builder, std::vector<std::int32_t>& starts,
                                  const std::u16string& text, float slack) {
    if (text.empty()) return 1;
    std::u16string shaped = QuillMesh::Shape(text, asset_);
    auto offset = static_cast<std::int32_t>(builder.size());
    builder += shaped;
    std::vector<std::int32_t> breaks = LineBreaksOf(shaped, slack);
    if (breaks.size() < 2) return 1;
    for (std::size_t k = 1; k < breaks.size(); ++k) starts.push_back(offset + breaks[k]);
    return static_cast<std::int32_t>(breaks.size());
}

// Breaks are measured on shaped text in reading order, and only then is each line reordered; the
// other way round, the end of a paragraph would fill the first line. The line feed goes in before
// Paragraph takes its offset. On return lines holds the count the result should lay out to.
std::u16string QuillFont::Built(const std::u16string& text, float slack, std::int32_t& lines) {
    std::u16string joined;
    std::vector<std::int32_t> starts;
    lines = 0;
    bool first = true;
    for (const std::u16string& paragraph : QuillMesh::Paragraphs(text)) {
        if (!first) joined.push_back(u'\n');
        first = false;
        lines += Paragraph(joined, starts, paragraph, slack);
    }
    return QuillRichText::ReorderLines(joined, &starts, QuillBidi::AutoDirection, true);
}

// Lays out each build again; more lines than expected means that a reordered line wrapped once
// more, so the next try breaks earlier. A size of 20 gives slacks 0, 7, 21 and 49 when slack_
// starts at 0. If no try fits, the first build is returned and slack_ keeps its value.
std::u16string QuillFont::ByLine(const std::u16string& text) {
    float room = Room();
    float limit = room > 0 ? SlackLimit * room : 0;
    float slack = std::min(std::max(slack_, 0.f), limit);
    float step = SlackStep();
    std::u16string firstBuild;
    bool haveFirst = false;
    for (std::int32_t n = SlackTries - 1; n >= 0; --n) {
        std::int32_t expected = 0;
        std::u16string built = Built(text, slack, expected);
        if (!haveFirst) firstBuild = built, haveFirst = true;
        TextInfo info;
        // A failed layout counts as 0 lines and so accepts the build.
        std::int32_t measured = Measure(built, 0, info) && info.CharacterCount > 0 ? info.LineCount : 0;
        if (measured <= expected) {
            slack_ = slack;
            return built;
        }
        if (n == 0) break;
        slack += step;
        // The last try makes up the whole shortage at once: with room 300, 3 lines expected and 4
        // measured, slack becomes at least 75. The limit there is 120.
        if (n == 1 && measured > 0) slack = std::max(slack, room * (1 - float(expected) / float(measured)));
        if (slack > limit) break;
        step *= 2;
    }
    return firstBuild;
}

// Compares the label's finished layout with the line count of the build. While the label has
// changes pending, its layout may belong to an earlier text and says nothing.
bool QuillFont::Miscut() const {
    if (measuring_ || lines_ <= 0 || !label_ || label_->HavePropertiesChanged) return false;
    const auto& laid = label_->Laid();
    return !laid.Lines.empty() && static_cast<std::int32_t>(laid.Lines.size()) > lines_;
}

// Rebuilds when the text or the layout terms changed, the label cut a line again, or the joiner
// asked for a retry; otherwise it returns early. The label is regenerated only if the result
// differs.
void QuillFont::Reshape(const std::u16string& text) {
    if (!fixRightToLeft || text.empty()) {
        sourceText_ = shapedText_ = text;
        sourceText8_ = shapedText8_ = QuillUtf8::To8(text);
        haveShaped_ = !text.empty();
        attemptsLeft_ = lines_ = checksLeft_ = restless_ = 0;
        slack_ = 0;
        return;
    }
    bool changed = !haveShaped_ || text != sourceText_;
    LineTerms now = terms_;
    bool measured = false;
    if (changed) {
        hasRightToLeft_ = QuillBidi::ContainsRightToLeft(text);
    } else if (fixWrappedLines && hasRightToLeft_ && label_ && label_->Wrap) {
        now = TermsNow();
        // Terms that held still since the last call end a run of restless rebuilds. Without the
        // Restless limit, a label whose size follows its text could rebuild on every frame.
        if (now.Same(seen_)) restless_ = 0;
        measured = true;
    }
    seen_ = now;
    bool rebuildForTerms = false, miscut = false;
    if (measured) {
        if (!now.Same(terms_) && restless_ < Restless) {
            slack_ = 0;
            // Checked only after the retries are over, since a retry may still change the text.
            rebuildForTerms = true;
        } else if (attemptsLeft_ <= 0 && checksLeft_ >= 1) {
            miscut = Miscut();
        }
    }
    if (!rebuildForTerms) {
        if (miscut) {
            checksLeft_ -= 1;
            // The wider slack carries over into ByLine as its starting value, and each miscut uses
            // up one check.
            slack_ += SlackStep();
        }
        if (!changed && !miscut && attemptsLeft_ <= 0) return;
        if (changed) slack_ = 0;
    }
    if (changed) {
        attemptsLeft_ = Attempts;
        checksLeft_ = Checks;
        restless_ = 0;
    } else if (attemptsLeft_ > 0) {
        attemptsLeft_ -= 1;
    }
    sourceText_ = text;
    sourceText8_ = QuillUtf8::To8(text);
    QuillFontJoiner* joiner = QuillFontJoiner::For(asset_);
    // Cleared before the build, so that RetryWanted afterwards speaks of this build alone.
    if (joiner) joiner->ClearRetryWanted();
    std::int32_t before = attemptsLeft_;
    bool perLine = PerLine(text);
    std::u16string result = perLine ? ByLine(text) : QuillMesh::Prepare(text, asset_);
    if (!joiner || !joiner->RetryWanted()) attemptsLeft_ = 0;
    if (before > 0 && attemptsLeft_ == 0) checksLeft_ = Checks;
    // Text not built by line gets empty terms. They differ from those of a wrapping label, so
    // turning wrapping on later starts a build.
    terms_ = perLine ? TermsNow() : LineTerms{};
    seen_ = terms_;
    if (haveShaped_ && result == shapedText_) {
        restless_ = 0;
        return;
    }
    // Counts rebuilds of the same text that came out different.
    if (!changed) restless_ += 1;
    shapedText_ = std::move(result);
    shapedText8_ = QuillUtf8::To8(shapedText_);
    haveShaped_ = true;
    lines_ = perLine ? Lines(shapedText_) : 0;
    Regenerate();
}

}  // namespace Quillset
