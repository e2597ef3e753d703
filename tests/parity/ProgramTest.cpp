/*
 * Checks three helpers that prepare values for the JSON output: R6 rounds a number, M builds an
 * object from a flat list of keys and values, L turns a vector of integers into a list. Results
 * are compared as written text, so the spelling of numbers is tested along with their values.
 */
#include "parity/Program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Json.h"

using Tavrel::Core::Json;
using Tavrel::Parity::Program;

namespace {

TEST(ProgramR6, RoundsToSixDecimalsHalvesAwayFromZero) {
    struct Row {
        double In;
        const char* Written;
    } rows[] = {
        {1.0 / 3, "0.333333"},
        {2.0 / 3, "0.666667"},
        {-2.0 / 3, "-0.666667"},
        {2.0, "2"},
        {0.1, "0.1"},
        {2.0000004, "2"},      // less than half a millionth from a whole number
        {1.9999996, "2"},
        {2.5e-6, "3E-06"},     // 2.5 millionths: away from zero, not to even
        {-2.5e-6, "-3E-06"},
        {1.25e-5, "1.3E-05"},
        {4e-7, "0"},
        {149.625, "149.625"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.In);
        EXPECT_EQ(Json::Write(Json(Program::R6(row.In))), row.Written);
    }
    // JSON has no number for NaN or infinity, so both end up as null.
    EXPECT_EQ(Json::Write(Json(Program::R6(std::numeric_limits<double>::quiet_NaN()))), "null");
    EXPECT_EQ(Json::Write(Json(Program::R6(-std::numeric_limits<double>::infinity()))), "null");
}

TEST(ProgramM, PairsKeysWithValuesAndALaterRepeatWins) {
    auto m = Program::M({"a", 1, "b", "x", "a", true});
    EXPECT_EQ(Json::Write(Json(m)), "{\"a\":true,\"b\":\"x\"}");
    // A key without a value is refused, and so is a key that is not a string.
    EXPECT_THROW(Program::M({"a"}), std::logic_error);
    EXPECT_THROW(Program::M({1, 2}), std::logic_error);
}

TEST(ProgramL, WritesSixtyFourBitIntegers) {
    std::vector<std::int32_t> small = {-1, 0, 2147483647};
    EXPECT_EQ(Json::Write(Json(Program::L(small))), "[-1,0,2147483647]");
    // Beyond 32 bits: cut to its low 32 bits this would be written as 705032704.
    std::vector<std::int64_t> wide = {5000000000};
    EXPECT_EQ(Json::Write(Json(Program::L(wide))), "[5000000000]");
}

}  // namespace
