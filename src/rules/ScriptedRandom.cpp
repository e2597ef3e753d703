/*
 * Plays back scripted draws: Next checks an entry's kind and advances, then Double or Int checks
 * its value.
 */
#include "rules/ScriptedRandom.h"

#include <string>

namespace Tavrel::Core {

const ScriptedRandom::Draw& ScriptedRandom::Next(bool wantInt) {
    const char* kind = wantInt ? "Int" : "Double";
    if (next_ >= script_.size())
        throw std::logic_error(std::string("ScriptedRandom: ") + kind + " drawn past the script's end");
    const Draw& d = script_[next_];
    if (d.IsInt != wantInt)
        throw std::logic_error(std::string("ScriptedRandom: ") + kind + " drawn at entry " + std::to_string(next_) +
                               ", which is not one");
    // Advances only after the kind matches, so after a mismatch Taken still gives the index of the
    // failing entry.
    ++next_;
    return d;
}

double ScriptedRandom::Double() {
    const Draw& d = Next(false);
    // Written as a negation so that NaN is rejected too.
    if (!(d.D >= 0 && d.D < 1)) throw std::logic_error("ScriptedRandom: a double must lie in [0, 1)");
    return d.D;
}

std::int32_t ScriptedRandom::Int(std::int32_t min, std::int32_t max) {
    const Draw& d = Next(true);
    // An empty range accepts only min, yet still uses up an entry.
    if (max <= min ? d.I != min : (d.I < min || d.I >= max))
        throw std::logic_error("ScriptedRandom: " + std::to_string(d.I) + " lies outside [" + std::to_string(min) +
                               ", " + std::to_string(max) + ")");
    return d.I;
}

}  // namespace Tavrel::Core
