/*
 * Checks the two random sources: the seeded one must repeat its draws for a given seed and stay in
 * range, and the scripted one must hand out prepared draws in order. The scripted source throws
 * when a draw is missing, of the wrong kind or out of range.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "rules/ScriptedRandom.h"
#include "rules/SeededRandom.h"

using namespace Tavrel::Core;

TEST(SeededRandom, SameSeedSameDrawsWithinRange) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        double da = a.Double();
        EXPECT_EQ(da, b.Double());
        EXPECT_GE(da, 0.0);
        EXPECT_LT(da, 1.0);
        std::int32_t ia = a.Int(0, 121);
        EXPECT_EQ(ia, b.Int(0, 121));
        EXPECT_GE(ia, 0);
        EXPECT_LT(ia, 121);
        seen.insert(ia);
        if (c.Double() != da) differs = true;
        // Keeps c drawing in the same pattern as a, so the Double values compared stand at the
        // same position.
        c.Int(0, 121);
    }
    EXPECT_TRUE(differs);
    // 2000 draws over 121 values reach both ends.
    EXPECT_EQ(seen.size(), 121u);
    EXPECT_EQ(a.Int(5, 5), 5);
    // An empty or reversed range yields its lower bound instead of failing.
    EXPECT_EQ(a.Int(5, 2), 5);
    // The span of this range does not fit in 32 bits, and the upper bound stays exclusive.
    std::int32_t wide = a.Int(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    SeededRandom entropy;
    EXPECT_LT(entropy.Double(), 1.0);
}

TEST(ScriptedRandom, AnswersInOrderAndRefusesWhatTheScriptDoesNotHold) {
    ScriptedRandom r({ScriptedRandom::D(0.5), ScriptedRandom::I(7)});
    EXPECT_EQ(r.Double(), 0.5);
    EXPECT_FALSE(r.Finished());
    EXPECT_EQ(r.Int(0, 8), 7);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Taken(), 2u);
    EXPECT_THROW(r.Double(), std::logic_error);  // past the end

    ScriptedRandom wrongKind({ScriptedRandom::I(1)});
    EXPECT_THROW(wrongKind.Double(), std::logic_error);
    ScriptedRandom outside({ScriptedRandom::I(121)});
    EXPECT_THROW(outside.Int(0, 121), std::logic_error);
    ScriptedRandom badDouble({ScriptedRandom::D(1.0)});
    EXPECT_THROW(badDouble.Double(), std::logic_error);
}
