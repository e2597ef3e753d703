// The command on the case files in tests/data/parity: the whole output must match the expected
// file (worked out by hand, see NOTES.md there), with "docs" repeating the input's array.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ParityCommand.h"
#include "core/J.h"
#include "core/Json.h"

namespace fs = std::filesystem;
using namespace ParityTest;
using Tavrel::Core::J;
using Tavrel::Core::Json;

namespace {

class ParityCases : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tavrel-parity-cases-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(ParityCases, WholeOutputMatches) {
    fs::path data = fs::path(TAVREL_TEST_DATA) / "parity";
    fs::path in = data / (std::string(GetParam()) + ".json");
    fs::path out = dir_ / "out.json";
    Outcome run = RunCommand({in.string(), out.string()}, dir_ / "err.txt");
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    Json input = Json::Parse(ReadFile(in));
    Json expected = Json::Parse(ReadFile(data / (std::string(GetParam()) + ".expected.json")));
    auto whole = Json::NewMap();
    whole->Set("offsetMinutes", J::Get(expected.AsMap(), "offsetMinutes"));
    whole->Set("docs", J::Get(input.AsMap(), "docs"));
    whole->Set("cases", J::Get(expected.AsMap(), "cases"));

    std::string text = ReadFile(out);
    Json got = Json::Parse(text);
    EXPECT_EQ(FirstDifference(Json(whole), got), "");
    // Compact, and numbers written exactly as the expected file spells them.
    EXPECT_EQ(text, Json::Write(Json(whole)));
    // Nothing but the output is left in the folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 2u);  // out.json and err.txt
}

// tasks: schedules of every kind, completions around a freeze, goals, months in both calendars,
//        at 03:59:59.999 and 04:00 of one morning (UTC+03:30) and eleven days later.
// quits-focus: trackers and the legacy streak with slips and urges, focus sessions and the city,
//        at 05:59 and 06:00 with a day start of 6 (UTC-05:00).
// defaults: no offset, no settings, entries the store refuses, null and odd cases.
INSTANTIATE_TEST_SUITE_P(Files, ParityCases, ::testing::Values("tasks", "quits_focus", "defaults"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
