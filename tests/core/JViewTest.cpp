// The in-place reads agree with the copying ones for every kind of stored value.
#include <gtest/gtest.h>

#include <string>

#include "core/CompletionV.h"
#include "core/Field.h"
#include "core/J.h"

using namespace Tavrel::Core;

// View, Str and StrIs must agree on one table, so that a caller can swap one for another. Null and
// a missing key both give the fallback, and a list reads as its JSON text.
TEST(JView, AgreesWithStrForEveryKind) {
    MapPtr m = Json::ParseObject(
        R"({"s":"a text well past the inline room","short":"ok","null":null,"t":true,"i":-42,"d":2.5,"list":[1,"x"]})");
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"s", "a text well past the inline room"}, {"short", "ok"}, {"null", "fb"}, {"missing", "fb"},
        {"t", "true"}, {"i", "-42"}, {"d", "2.5"}, {"list", R"([1,"x"])"},
    };
    for (const auto& c : cases) {
        // A value such as -42 has no stored characters to point at, so View is handed a buffer,
        // which must live as long as the result is in use.
        std::string scratch;
        EXPECT_EQ(J::View(m, c.key, scratch, "fb"), c.expected) << c.key;
        EXPECT_EQ(J::Str(m, c.key, "fb"), c.expected) << c.key;
        EXPECT_TRUE(J::StrIs(m, c.key, c.expected, "fb")) << c.key;
        EXPECT_FALSE(J::StrIs(m, c.key, "other", "fb")) << c.key;
    }
    std::string scratch;
    // A stored string is read where it lies.
    EXPECT_EQ(J::View(m, "s", scratch).data(), m->Get("s").AsString().data());
    EXPECT_EQ(J::View(nullptr, "s", scratch, "fb"), "fb");
    // Without a fallback argument a missing text counts as empty.
    EXPECT_TRUE(J::StrIs(nullptr, "s", ""));
}

TEST(JView, FieldsReadInPlaceAsTheyGet) {
    MapPtr m = Json::ParseObject(R"({"empty":"","mode":"delay","odd":"other","n":7})");
    // An empty text is a value for the text field but counts as missing for the filled one. The
    // choice field accepts "delay" and turns the other texts here, including the number 7, into
    // its default "skip".
    struct Case {
        const char* key;
        const char* text;  // what the text, filled and choice fields read
        const char* filled;
        const char* choice;
    } cases[] = {
        {"empty", "", "dflt", "skip"}, {"mode", "delay", "delay", "delay"}, {"odd", "other", "other", "skip"},
        {"n", "7", "7", "skip"},       {"missing", "", "dflt", "skip"},
    };
    for (const auto& c : cases) {
        TextField text{c.key};
        FilledField filled{c.key, "dflt"};
        ChoiceField choice{c.key, "skip", "delay"};
        std::string scratch;
        EXPECT_EQ(text.View(m, scratch), c.text) << c.key;
        EXPECT_EQ(filled.View(m, scratch), c.filled) << c.key;
        EXPECT_EQ(choice.View(m, scratch), c.choice) << c.key;
        EXPECT_EQ(filled.Get(m), c.filled) << c.key;
        EXPECT_EQ(choice.Get(m), c.choice) << c.key;
        // Is must apply the same defaults as View and Get, or a comparison would disagree with the
        // value read.
        EXPECT_TRUE(text.Is(m, c.text) && filled.Is(m, c.filled) && choice.Is(m, c.choice)) << c.key;
    }
}

TEST(JView, ViewsCompareTheirTextFieldsInPlace) {
    auto doc = std::make_shared<Doc>("completion", "c_t_1_2026-12-27", Json::ParseObject(R"({"status":"skipped"})"));
    CompletionV c(doc);
    EXPECT_TRUE(c.StatusIs("skipped"));
    EXPECT_FALSE(c.StatusIs("done"));
    EXPECT_TRUE(c.Skipped());
    // The view was made before this removal and yet follows it, so its answers come from the
    // document's current data.
    doc->Data->Remove("status");
    EXPECT_TRUE(c.StatusIs("done"));  // the default
    EXPECT_TRUE(c.Done());
    // The status still defaults to "done"; the deleted flag alone turns Done off.
    doc->Deleted = true;
    EXPECT_FALSE(c.Done());
}
