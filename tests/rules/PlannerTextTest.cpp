/*
 * Checks the planner's text helpers and the JSON form of a finished plan. Fill cases run from a
 * table through one loop, Pick is checked for its fallback, and a hand-built plan is written out
 * and compared with a literal. Both sides of that comparison pass through the same JSON writer, so
 * spacing in the literal does not matter, but a missing or extra key does.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlannerStore.h"
#include "rules/Plan.h"
#include "rules/PlanEntry.h"
#include "rules/PlanKinds.h"
#include "rules/Planner.h"

namespace Tavrel::Core {
namespace {

using Testing::PlannerStore;

// A title of nullopt leaves {task} and {goal} as they stand, while an empty title replaces them
// with nothing.
struct FillCase {
    const char* name;
    const char* tmpl;
    std::optional<std::string_view> title;
    int n;
    int percent;
    const char* want;
};

// Both {n} and {days} take the value of n. Inserted text is not scanned again: a title of "{" in
// "{task}n} {n}" gives "{n} 5", not "5 5".
const FillCase kFillCases[] = {
    {"all_placeholders", "{task}/{goal}: {n} {days} {percent}%", "Run", 3, 40, "Run/Run: 3 3 40%"},
    {"title_holding_placeholders_stays", "{task} in {n}", "Read {n} {days} {percent} {goal}", 5, 9,
     "Read {n} {days} {percent} {goal} in 5"},
    {"title_with_a_brace_makes_no_placeholder", "{task}n} {n}", "{", 5, 0, "{n} 5"},
    {"no_title_keeps_title_placeholders", "{task} {goal} {n}", std::nullopt, 7, 0, "{task} {goal} 7"},
    {"empty_title_counts", "[{task}]", "", 0, 0, "[]"},
    {"negative_numbers", "{n} {percent}", std::nullopt, -3, -12, "-3 -12"},
    {"unknown_and_unclosed_braces", "{x} {{n}} {n", "T", 1, 0, "{x} {1} {n"},
    {"empty_template", "", "T", 1, 2, ""},
};

TEST(PlannerFill, Cases) {
    for (const FillCase& c : kFillCases)
        EXPECT_EQ(Planner::Fill(c.tmpl, c.title, c.n, c.percent), c.want) << c.name;
}

TEST(PlannerFill, Pick) {
    EXPECT_EQ(Planner::Pick("tav_bell", "tav_chime"), "tav_bell");
    EXPECT_EQ(Planner::Pick("", "tav_chime"), "tav_chime");
}

// Unset fields are written all the same: "" for texts, false and 0, [] for no candidates; the
// planner-only flag is not written, and the host's texts come out by key.
TEST(PlannerJson, EveryKeyAlways) {
    Plan plan;
    plan.BuiltAt = 5;
    plan.Until = 6;
    plan.Lang = "ja";
    plan.DoneKeys.push_back(Plan::DoneKey("t_1", "2024-03-04"));
    plan.Strings["sound.tav_bell"] = "Bell";
    plan.Strings["ns.title"] = "Reminders";
    PlanEntry& e = plan.Entries.emplace_back();
    e.Kind = PlanKinds::Refresh;
    // Set to true so that the flag would show up in the output if it were ever written.
    e.MustDeliver = true;

    EXPECT_EQ(PlannerStore::Written(plan), PlannerStore::Golden(R"({
  "version": 1, "builtAt": 5, "until": 6, "lang": "ja", "digits": "latn",
  "entries": [
    {"id": "", "at": 0, "kind": "refresh", "title": "", "body": "", "bodyAllDone": "", "sound": "",
     "loud": false, "vibrate": true, "alarm": false, "taskId": "", "day": "", "candidates": [],
     "skipIfDone": false, "snooze": 0, "ring": 0, "boost": false, "voice": false, "source": ""}
  ],
  "done": ["t_1|2024-03-04"],
  "strings": {"ns.title": "Reminders", "sound.tav_bell": "Bell"}
})"));
}

}  // namespace
}  // namespace Tavrel::Core
