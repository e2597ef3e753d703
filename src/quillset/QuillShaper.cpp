/*
 * Rewrites letters into contextual forms in one pass, after a quick exit for text that needs no
 * shaping. Each character's joining class is looked up once; a letter's form then comes from its
 * own class and the nearest non-transparent class on either side, and a resolver turns letter and
 * form into a character. The public overloads choose between direct default resolvers and
 * caller-supplied ones, and both end in the same template. The single-position queries apply the
 * same joining rules straight to the text, so they agree with the full pass.
 */
#include "quillset/QuillShaper.h"

#include "quillset/QuillLog.h"
#include "quillset/QuillScratch.h"

namespace Quillset {

namespace {

// Tested before the ligature resolver is asked, so a caller's resolver is consulted for these four
// alefs only.
bool IsLamAlefAlef(char16_t c) { return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627; }

using J = QuillJoiningClass;

// The joining rules over any source of classes: the text itself, or its classes looked up once.
template <class ClassAt>
J NearBy(const ClassAt& classAt, std::size_t n, std::size_t i, std::ptrdiff_t step) {
    // The counter is signed so that stepping back from position 0 gives -1 and ends the loop; an
    // unsigned one would wrap round to a huge index.
    for (auto k = static_cast<std::ptrdiff_t>(i) + step; k >= 0 && k < static_cast<std::ptrdiff_t>(n); k += step) {
        J c = classAt(static_cast<std::size_t>(k));
        if (c != J::Transparent) return c;
    }
    return J::None;
}

template <class ClassAt>
QuillForm FormBy(const ClassAt& classAt, std::size_t n, std::size_t i) {
    J c = classAt(i);
    // A join needs both sides: the later letter must accept it and the earlier one must offer it.
    // A letter that accepts but does not offer can therefore be Final or Isolated, never Initial
    // or Medial.
    bool back = QuillJoining::Accepts(c) && QuillJoining::Offers(NearBy(classAt, n, i, -1));
    bool forward = QuillJoining::Offers(c) && QuillJoining::Accepts(NearBy(classAt, n, i, +1));
    if (back && forward) return QuillForm::Medial;
    if (back) return QuillForm::Final;
    if (forward) return QuillForm::Initial;
    return QuillForm::Isolated;
}

// The default resolvers are called directly, so the common path pays for no std::function.
template <class FormFn, class LigatureFn>
std::u16string ShapeWith(const std::u16string& text, FormFn resolve, LigatureFn resolveLigature,
                         std::vector<std::int32_t>* indices) {
    // Cleared before the early return as well, because FillIdentity appends to whatever the list
    // holds.
    if (indices) indices->clear();
    if (!QuillJoining::NeedsShaping(text)) {
        QuillShaper::FillIdentity(indices, text);
        return text;
    }
    const std::size_t n = text.size();
    QuillScratch<std::vector<J>> scratch;
    std::vector<J>& classes = *scratch;
    // Every slot is written by the loop below before it is read, so earlier contents of the vector
    // do not matter.
    classes.resize(n);
    for (std::size_t i = 0; i < n; ++i) classes[i] = QuillJoining::ClassOf(text[i]);

    // The output is never longer than the input: write in place, then trim.
    std::u16string out(n, u'\0');
    char16_t* o = out.data();
    std::int32_t* ix = nullptr;
    if (indices) {
        indices->resize(n);
        ix = indices->data();
    }
    std::size_t m = 0;
    // Each pass of the main loop emits at most one character, so m never overtakes i and writing
    // through the raw pointers stays within n.
    auto emit = [&](char16_t c, std::size_t at) {
        o[m] = c;
        if (ix) ix[m] = static_cast<std::int32_t>(at);
        ++m;
    };
    for (std::size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        // The non-joiner is dropped from the output only; its class is still in the table, so the
        // neighbour scans of the letters around it see it.
        if (c == QuillJoining::ZeroWidthNonJoiner) continue;
        if (classes[i] != J::Right && classes[i] != J::Dual) {
            emit(c, i);
            continue;
        }
        QuillForm f = FormBy([&classes](std::size_t k) { return classes[k]; }, n, i);
        // The alef must follow at once: a mark between the two prevents the ligature, although it
        // would not prevent the join.
        if (c == QuillJoining::Lam && i + 1 < n && IsLamAlefAlef(text[i + 1])) {
            bool joinedBefore = f == QuillForm::Final || f == QuillForm::Medial;
            char16_t lig = resolveLigature(text[i + 1], joinedBefore ? QuillForm::Final : QuillForm::Isolated);
            if (lig != 0) {
                emit(lig, i);
                // Steps over the alef as well. Lam and alef alone give one character with source
                // index 0, and index 1 appears nowhere in the list.
                ++i;
                continue;
            }
        }
        char16_t g = resolve(c, f);
        emit(g != 0 ? g : c, i);
    }
    out.resize(m);
    if (indices) indices->resize(m);
    return out;
}

}  // namespace

std::u16string QuillShaper::Shape(const std::u16string& text, std::vector<std::int32_t>* indices) {
    return ShapeWith(text, QuillJoining::PresentationForm, DefaultLigature, indices);
}

std::u16string QuillShaper::Shape(const std::u16string& text, const FormResolver& resolve,
                                  const LigatureResolver& resolveLigature, std::vector<std::int32_t>* indices) {
    // An empty std::function must not reach ShapeWith: calling it throws, and the handler below
    // would then return the text unshaped.
    if (!resolve && !resolveLigature) return Shape(text, indices);
    // A caller's resolver that throws leaves the text unshaped.
    try {
        if (!resolve) return ShapeWith(text, QuillJoining::PresentationForm, resolveLigature, indices);
        if (!resolveLigature) return ShapeWith(text, resolve, DefaultLigature, indices);
        return ShapeWith(text, resolve, resolveLigature, indices);
    } catch (...) {
        QuillLog::Swallowed("QuillShaper.Shape: a resolver failed, so the text stays unshaped");
        if (indices) {
            // The failed run may have left the list resized and half filled, so it is emptied
            // before the identity mapping is appended.
            indices->clear();
            FillIdentity(indices, text);
        }
        return text;
    }
}

// The pair holds the isolated character first and the final one second; a form other than Final
// picks the isolated one.
char16_t QuillShaper::DefaultLigature(char16_t alef, QuillForm form) {
    auto pair = QuillJoining::LamAlef(alef);
    if (!pair) return 0;
    return form == QuillForm::Final ? (*pair)[1] : (*pair)[0];
}

QuillJoiningClass QuillShaper::Neighbour(const std::u16string& text, std::int32_t index, std::int32_t step) {
    // An index equal to the length is allowed, so a caller can look back from the end: in a text
    // of 3, index 3 with a negative step starts at position 2.
    if (step == 0 || index < 0 || static_cast<std::size_t>(index) > text.size()) return QuillJoiningClass::None;
    return NearBy([&text](std::size_t k) { return QuillJoining::ClassOf(text[k]); }, text.size(),
                  static_cast<std::size_t>(index), step < 0 ? -1 : 1);
}

QuillForm QuillShaper::FormAt(const std::u16string& text, std::int32_t index) {
    // Stricter than Neighbour, since the character at index itself is read and the length is not a
    // valid position.
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return QuillForm::Isolated;
    return FormBy([&text](std::size_t k) { return QuillJoining::ClassOf(text[k]); }, text.size(),
                  static_cast<std::size_t>(index));
}

void QuillShaper::Emit(std::u16string& output, std::vector<std::int32_t>* indices, char16_t c, std::int32_t index) {
    output.push_back(c);
    if (indices) indices->push_back(index);
}

void QuillShaper::FillIdentity(std::vector<std::int32_t>* indices, const std::u16string& text) {
    if (!indices) return;
    for (std::size_t i = 0; i < text.size(); ++i) indices->push_back(static_cast<std::int32_t>(i));
}

}  // namespace Quillset
