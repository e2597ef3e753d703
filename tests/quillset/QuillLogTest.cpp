/*
 * Makes callbacks fail inside the shaper and the rich text code and checks that the caller sees no
 * exception, only warnings. The fixture installs a handler that collects lines, each test provokes
 * failures, and the lines are compared whole, prefix and count included. The last test takes the
 * handler away or lets it throw, and expects the warning on standard error instead.
 */
#include "quillset/QuillLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "quillset/QuillRichText.h"
#include "quillset/QuillShaper.h"

using namespace Quillset;
using Lines = std::vector<std::string>;
using Indices = std::vector<std::int32_t>;

namespace {

// Collects the warnings of one test and puts the previous handler back.
class QuillLogTest : public ::testing::Test {
protected:
    Lines lines;
    // The handler is shared by the whole process, so the one found at the start has to be kept and
    // restored.
    QuillLog::Handler previous;
    void SetUp() override {
        // The lambda holds this, so it must be uninstalled before the fixture is destroyed; a
        // later warning would otherwise write into a dead vector.
        previous = QuillLog::SetHandler([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { QuillLog::SetHandler(previous); }
};

TEST_F(QuillLogTest, EveryFailureTheLibrarySwallowsIsWarnedWithItsPrefix) {
    // An int is no std::exception and has no what(), hence the "unknown type" text expected for
    // this case. The other two throw runtime_error, and their message ends the line.
    auto throwingResolver = [](char16_t, QuillForm) -> char16_t { throw 1; };
    auto throwingShaper = [](const std::u16string&, Indices*) -> std::u16string { throw std::runtime_error("font gone"); };
    auto throwingTransform = [](const std::u16string&) -> std::u16string { throw std::runtime_error("bad stretch"); };
    struct Case {
        const char* name;
        std::function<void()> run;
        Lines expected;
    };
    const Case cases[] = {
        {"a form resolver",
         [&] { QuillShaper::Shape(u"\u0628\u0628", throwingResolver, nullptr, nullptr); },
         {"[QuillMesh] QuillShaper.Shape: a resolver failed, so the text stays unshaped: an exception of unknown type"}},
        {"a shaper of a text without tags",
         [&] { QuillRichText::Shape(u"abcd", throwingShaper); },
         {"[QuillMesh] QuillRichText.Shape: the shaper failed and counts as no answer: font gone"}},
        // With tags the shaper is tried on the whole plain text, then once per stretch between tags.
        {"a shaper of a tagged text",
         [&] { QuillRichText::Shape(u"ab<b>cd</b>", throwingShaper); },
         {"[QuillMesh] QuillRichText.Shape: the shaper failed and counts as no answer: font gone",
          "[QuillMesh] QuillRichText.Apply: the transform failed, so the stretch stays as written: font gone",
          "[QuillMesh] QuillRichText.Apply: the transform failed, so the stretch stays as written: font gone"}},
        {"a transform",
         [&] { QuillRichText::Apply(u"x<i>y</i>", throwingTransform); },
         {"[QuillMesh] QuillRichText.Apply: the transform failed, so the stretch stays as written: bad stretch",
          "[QuillMesh] QuillRichText.Apply: the transform failed, so the stretch stays as written: bad stretch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so lines left from the previous case would break the
        // comparison.
        lines.clear();
        EXPECT_NO_THROW(c.run());
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(QuillLogTest, WithoutAWorkingHandlerWarningsGoToStandardError) {
    QuillLog::SetHandler(nullptr);
    testing::internal::CaptureStderr();
    QuillLog::Warn("no handler");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QuillMesh] no handler\n");

    // An exception from the handler must not leave Warn, and the line must still appear once, with
    // its prefix.
    QuillLog::SetHandler([](const std::string&) { throw std::runtime_error("handler gone"); });
    testing::internal::CaptureStderr();
    QuillLog::Warn("failing handler");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QuillMesh] failing handler\n");
}

}  // namespace
