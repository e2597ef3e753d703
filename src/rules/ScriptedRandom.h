#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "rules/Random.h"

namespace Tavrel::Core {

// A random source that answers from a script, for tests: each draw takes the next entry, which
// must be of the kind drawn (a double for Double, an integer within range for Int). A draw that
// does not match its entry, or one past the end, throws, so a rule that draws out of order or too
// often fails its test.
class ScriptedRandom : public Random {
public:
    struct Draw {
        bool IsInt;
        double D;
        std::int32_t I;
    };
    static Draw D(double v) { return {false, v, 0}; }
    static Draw I(std::int32_t v) { return {true, 0, v}; }

    ScriptedRandom(std::initializer_list<Draw> script) : script_(script) {}
    explicit ScriptedRandom(std::vector<Draw> script) : script_(std::move(script)) {}

    double Double() override;
    std::int32_t Int(std::int32_t min, std::int32_t max) override;

    std::size_t Taken() const { return next_; }
    bool Finished() const { return next_ == script_.size(); }

private:
    const Draw& Next(bool wantInt);

    std::vector<Draw> script_;
    std::size_t next_ = 0;
};

}  // namespace Tavrel::Core
