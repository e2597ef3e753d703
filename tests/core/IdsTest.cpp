/*
 * Checks the ids that Ids makes and accepts: random ones from New, fixed ones derived from a day
 * or a name, and the validity rule. A derived id depends on its input alone, and a freeze id can
 * be turned back into its day. New is also called from many threads at once to look for
 * duplicates.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/Days.h"
#include "core/Ids.h"

using namespace Tavrel::Core;

namespace {

// The 17 is the underscore plus sixteen random characters, so prefix "t" needs 18 in all. Testing
// the size first keeps the index of the underscore within the text.
bool WellFormed(const std::string& id, const std::string& prefix) {
    if (id.size() != prefix.size() + 17 || id.compare(0, prefix.size(), prefix) != 0 || id[prefix.size()] != '_')
        return false;
    for (std::size_t i = prefix.size() + 1; i < id.size(); ++i)
        if (Ids::Alphabet.find(id[i]) == std::string_view::npos) return false;
    return Ids::IsValid(id);
}

// Valid ids have 1 to 96 characters out of ASCII letters, digits and the signs - . : _ and nothing
// else, so a zero byte or a trailing line break is enough to refuse one.
TEST(Ids, Validity) {
    struct Case {
        std::string id;
        bool valid;
    } cases[] = {
        {"a", true},
        {std::string(96, 'x'), true},
        {std::string(97, 'x'), false},
        {"", false},
        {"c_t_abc_2024-05-01", true},
        {"a:b.c-d", true},
        {"AZaz09-.:_", true},
        {"t 1", false},
        {"t/1", false},
        {"..\\x", false},
        {"t_1\n", false},
        {std::string("t_\0x", 4), false},
        {"t_\xC3\xA9", false},  // é
        {"t+1", false},
        {"t%2e", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Ids::IsValid(c.id), c.valid) << '"' << c.id << '"';
}

TEST(Ids, DerivedIds) {
    std::int32_t day = Days::Parse("2024-05-01");
    EXPECT_EQ(Ids::Completion("t_abc", day), "c_t_abc_2024-05-01");
    EXPECT_EQ(Ids::Checkin(day), "k_2024-05-01");
    EXPECT_EQ(Ids::Freeze(day), "f_2024-05-01");
    EXPECT_EQ(Ids::Bonus("week", "2024-05-01"), "b_week_2024-05-01");
    EXPECT_EQ(Ids::Badge("streak7"), "g_streak7");
    EXPECT_EQ(Ids::SettingsId, "settings");
    EXPECT_EQ(Ids::LegacyQuit, "q_vessa");
}

// Text that Freeze would not produce gives Days::Invalid instead of an error, and that includes a
// real date without its leading zeros.
TEST(Ids, FreezeDayReadsBackOnlyAFreezeId) {
    const std::int32_t may1 = Days::Parse("2024-05-01");
    struct Row {
        const char* id;
        std::int32_t want;
    };
    const Row rows[] = {
        {"f_2024-05-01", may1},
        {"f_2024-5-1", Days::Invalid},  // not the key the id is made from
        {"k_2024-05-01", Days::Invalid},
        {"f_", Days::Invalid},
        {"f", Days::Invalid},
        {"", Days::Invalid},
        {"f_2024-05-01x", Days::Invalid},
    };
    for (const auto& r : rows) EXPECT_EQ(Ids::FreezeDay(r.id), r.want) << '"' << r.id << '"';
    // 400 days on is 2025-06-05, so the round trip also crosses a year's end.
    EXPECT_EQ(Ids::FreezeDay(Ids::Freeze(may1 + 400)), may1 + 400);
}

TEST(Ids, NewIsPrefixAndSixteenAlphabetCharacters) {
    // The empty prefix still gets its underscore, which makes 17 characters.
    for (const char* prefix : {"t", "ph", "l", ""}) {
        std::string id = Ids::New(prefix);
        EXPECT_TRUE(WellFormed(id, prefix)) << id;
    }
}

TEST(Ids, NewFromManyThreadsGivesNoDuplicate) {
    constexpr int kThreads = 16, kEach = 5000;
    // Sized before the threads start, and each thread appends to its own list, so the lists need
    // no lock and Ids::New is what the threads contend for.
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kEach; ++i) made[t].push_back(Ids::New("t"));
        });
    for (auto& th : threads) th.join();

    std::unordered_set<std::string> seen;
    std::unordered_set<char> chars;
    for (const auto& list : made)
        for (const auto& id : list) {
            ASSERT_TRUE(WellFormed(id, "t")) << id;
            ASSERT_TRUE(seen.insert(id).second) << "duplicate " << id;
            // Skips "t_", so that the prefix does not count as drawn characters.
            chars.insert(id.begin() + 2, id.end());
        }
    // 16 times 5000 is 80,000 ids.
    EXPECT_EQ(seen.size(), std::size_t{kThreads * kEach});
    // 1.28 million draws: every character of the alphabet turns up.
    EXPECT_EQ(chars.size(), Ids::Alphabet.size());
}

}  // namespace
