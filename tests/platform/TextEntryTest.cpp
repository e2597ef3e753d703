/*
 * Drives TextEntry directly: each test builds a PromptRequest, types, deletes, confirms or
 * cancels, then compares the value, the shown text or the answers handed to the callback. The last
 * test has PromptOverlay draw an entry over a white Frame and samples single pixels, saving a PNG
 * only when an environment variable gives a path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextEntry.h"

using namespace Tavrel::Platform;

namespace {

// With maxLength left at 0 the length is not limited: the plain case keeps all 11 characters.
PromptRequest Ask(bool multiline = false, bool number = false, bool password = false, int maxLength = 0) {
    PromptRequest r;
    r.Multiline = multiline;
    r.Number = number;
    r.Password = password;
    r.MaxLength = maxLength;
    return r;
}

TEST(TextEntryTest, TypingFollowsWhatTheRequestAllows) {
    struct Case {
        const char* name;
        PromptRequest request;
        std::vector<std::string> typed;
        std::string value;
    };
    const Case cases[] = {
        {"plain", Ask(), {"Read ", "a book"}, "Read a book"},
        {"one line drops newlines", Ask(), {"a\nb\r\n"}, "ab"},
        {"multiline keeps them", Ask(true), {"a\r\nb"}, "a\nb"},
        {"number keeps digits and signs", Ask(false, true), {"-12.5 kg", "\u06F3"}, "-12.5"},
        // Persian letters are one unit each, an emoji two.
        {"max length in UTF-16 units", Ask(false, false, false, 4), {"\u0633\u0644\u0627", "\U0001F600", "x"}, "\u0633\u0644\u0627x"},
    };
    for (const Case& c : cases) {
        TextEntry e(c.request, nullptr);
        // Pieces go in one by one, so the limit meets what is already there: after three letters
        // an emoji would make 5 units of 4 and is dropped whole, while the later x still fits.
        for (const auto& t : c.typed) e.Type(t);
        EXPECT_EQ(e.Value(), c.value) << c.name;
    }
}

TEST(TextEntryTest, BackspaceTakesAWholeCharacter) {
    PromptRequest r = Ask();
    r.Text = "\u0633\u0644\u0627\u0645";
    TextEntry e(r, nullptr);
    e.Backspace();
    EXPECT_EQ(e.Value(), "\u0633\u0644\u0627");
    // The emoji is four bytes in UTF-8, and one Backspace has to remove them all.
    e.Type("\U0001F600");
    e.Backspace();
    EXPECT_EQ(e.Value(), "\u0633\u0644\u0627");
}

TEST(TextEntryTest, APasswordShowsOneDotPerCharacter) {
    TextEntry e(Ask(false, false, true), nullptr);
    e.Type("ab\u0633");
    EXPECT_EQ(e.Shown(), "\u2022\u2022\u2022");
    EXPECT_EQ(e.Value(), "ab\u0633");
}

TEST(TextEntryTest, AnswersOnceOnConfirmOrCancel) {
    std::vector<std::optional<std::string>> answers;
    PromptRequest r = Ask();
    r.Text = "draft";
    TextEntry ok(r, [&](std::optional<std::string> a) { answers.push_back(a); });
    ok.Type("!");
    ok.Confirm();
    // After Confirm neither call may add an answer, which the list of exactly two entries checks.
    ok.Cancel();
    ok.Type("more");
    TextEntry cancelled(r, [&](std::optional<std::string> a) { answers.push_back(a); });
    cancelled.Cancel();
    EXPECT_FALSE(ok.Open());
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"draft!", std::nullopt}));
}

}  // namespace

#include "platform/Frame.h"
#include "platform/PromptOverlay.h"

namespace {

TEST(PromptOverlayTest, DimsTheFrameAndDrawsThePanel) {
    Frame frame(420, 900);
    // White shows the dimming as a number: 255 * 0.45 is 114.75, hence the 115 expected below.
    for (int i = 0; i < 420 * 900; ++i) frame.Data()[i] = 0xFFFFFFFF;
    PromptRequest r;
    r.Title = "Task name";
    r.Text = "Read";
    r.Ok = "OK";
    r.Cancel = "Cancel";
    TextEntry e(r, nullptr);
    PromptOverlay::Draw(frame.Data(), 420, 900, e);
    if (const char* out = std::getenv("TAVREL_SHOT")) frame.SavePng(out);
    // White under 55 % black outside the panel; the panel's own corner stays white.
    EXPECT_EQ(frame.Pixel(2, 2), (Frame::Rgba{115, 115, 115, 255}));
    EXPECT_EQ(frame.Pixel(30, 300), (Frame::Rgba{255, 255, 255, 255}));
}

}  // namespace
