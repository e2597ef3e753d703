/*
 * Covers the reward view. Its cost has a floor of 1 on reading, whereas the setter stores the
 * number untouched, so raw text and getter are compared separately.
 */
#include <gtest/gtest.h>

#include "ViewCases.h"
#include "core/RewardV.h"

using namespace Tavrel::Core;
using namespace ViewCases;

TEST(RewardV, ReadsDefaultsAndBounds) {
    auto S = [](auto get) { return Show<RewardV>(get); };
    // The default and the floor for cost differ: an absent cost reads as 100, but a stored 0 or
    // -10 reads as 1.
    CheckReads<RewardV>({
        {"title", S(&RewardV::Title), R"("")", {{R"("Movie")", R"("Movie")"}}},
        {"cost", S(&RewardV::Cost), "100", {{"0", "1"}, {"-10", "1"}, {"1", "1"}, {"250", "250"}}},
        {"icon", S(&RewardV::Icon), R"("gift")", {{R"("film")", R"("film")"}}},
        {"note", S(&RewardV::Note), R"("")", {{R"("n")", R"("n")"}}},
        {"repeatable", S(&RewardV::Repeatable), "true", {{"false", "false"}}},
        {"archived", S(&RewardV::Archived), "false", {{"true", "true"}}},
    });
}

TEST(RewardV, SettersStoreTypedValuesUnclamped) {
    auto w = MakeFrom<RewardV>("{}");
    w.SetTitle("Movie");
    w.SetCost(0);
    w.SetIcon("film");
    w.SetNote("n");
    w.SetRepeatable(false);
    w.SetArchived(true);
    // Writing 0 must survive in the record; clamping in the setter would turn it into 1 here.
    EXPECT_EQ(Written(w.Data()), R"({"title":"Movie","cost":0,"icon":"film","note":"n","repeatable":false,"archived":true})");
    EXPECT_EQ(w.Cost(), 1);
}
