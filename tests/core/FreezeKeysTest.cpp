/*
 * Pins the exact text of the two FreezeKeys constants.
 */
#include <gtest/gtest.h>

#include "core/FreezeKeys.h"

using namespace Tavrel::Core;

TEST(FreezeKeys, AreTheStoredKeys) {
    EXPECT_EQ(FreezeKeys::Day, "day");
    EXPECT_EQ(FreezeKeys::At, "at");
}
