#pragma once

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
