#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "loc/Loc.h"

// Sets Loc::Lang for one test case and puts the previous language back afterwards.
class LangScope {
public:
    explicit LangScope(std::string lang) : saved_(std::exchange(Tavrel::Core::Loc::Lang, std::move(lang))) {}
    ~LangScope() { Tavrel::Core::Loc::Lang = saved_; }
    LangScope(const LangScope&) = delete;
    LangScope& operator=(const LangScope&) = delete;

private:
    std::string saved_;
};

// One expectation per language; null where a case does not apply to a language.
struct Three {
    const char* fa;
    const char* en;
    const char* ja;
};

// Runs got() in each language and compares it with that language's expectation.
template <class F>
void InEachLanguage(const Three& want, F&& got, const std::string& what) {
    for (auto [code, text] : {std::pair{"fa", want.fa}, {"en", want.en}, {"ja", want.ja}}) {
        if (!text) continue;
        LangScope lang(code);
        EXPECT_EQ(got(), text) << what << " (" << code << ")";
    }
}
