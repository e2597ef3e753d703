#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Json.h"

namespace Tavrel::Parity {

// A run that cannot go on: bad arguments, an unreadable or malformed case file, a case that is not
// an object, an output that cannot be stored. The message is shown as it is.
class ParityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The console case runner. The input is one JSON object {"offsetMinutes", "docs", "cases"}: the
// documents in wire form go into one fresh store, and each case {"now"} is evaluated at that
// instant in the fixed offset. The output repeats "offsetMinutes" and "docs" and holds one result
// object per case (CaseEvaluator.h). Nothing is written unless every case succeeded.
class Program {
public:
    // args are IN and OUT (the command line without the program's name). 0 after writing OUT;
    // otherwise a message on standard error, 2 for a usage error and 1 for every other failure.
    static int Main(const std::vector<std::string>& args);

    // The output object for the parsed input; source names the input in messages. Throws
    // ParityError, with the failing case named for errors raised by the rules.
    static Core::MapPtr Run(const Core::Json& root, const std::string& source);

    // v rounded to 6 decimals, halves away from zero; NaN and infinities pass through.
    static double R6(double v);
    // A map from alternating keys and values; a repeated key keeps the later value.
    static Core::MapPtr M(std::initializer_list<Core::Json> kv);
    // The values as a list of 64-bit integers.
    template <typename Range>
    static Core::ListPtr L(const Range& xs) {
        auto list = Core::Json::NewList();
        for (auto x : xs) list->emplace_back(static_cast<std::int64_t>(x));
        return list;
    }
};

}  // namespace Tavrel::Parity
