// Runs that cannot finish: each ends with a message and a non-zero exit, and leaves no output
// (an earlier output file stays as it was) and no temporary file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ParityCommand.h"

namespace fs = std::filesystem;
using namespace ParityTest;
using ::testing::HasSubstr;

namespace {

class ParityErrors : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs that go on at the same time in separate
        // folders.
        dir_ = fs::temp_directory_path() /
               ("tavrel-parity-errors-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left if it ended before TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Names of the files in the folder other than the three the tests expect there. A temporary
    // file the command failed to remove would show up here.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name != "in.json" && name != "err.txt" && name != "out.json") names.push_back(name);
        }
        return names;
    }

    fs::path dir_;
};

struct BadInput {
    const char* Name;
    std::optional<std::string> Text;  // none: the input file does not exist
    // Only a part of the message; the program's prefix and the input path are checked separately.
    const char* Message;
};

TEST_F(ParityErrors, BadInputStopsTheRunAndWritesNothing) {
    // Positions and case numbers count from 0: in {"docs": [} the stray brace is character 10, and
    // after an object and an accepted null the 7 is cases[2]. The cut-off UTF-8 sequence is
    // reported as one replacement character.
    const BadInput rows[] = {
        {"missing file", std::nullopt, "cannot read "},
        {"empty file", "", "the root is not an object"},
        {"broken JSON", "{\"docs\": [}", "JSON: unexpected '}' at 10"},
        {"text after the value", "{} x", "JSON: unexpected text after the value at 3"},
        {"root not an object", "[{\"docs\": [], \"cases\": []}]", "the root is not an object"},
        {"no docs", "{\"cases\": []}", "\"docs\" is missing or not an array"},
        {"docs not an array", "{\"docs\": {}, \"cases\": []}", "\"docs\" is missing or not an array"},
        {"no cases", "{\"docs\": []}", "\"cases\" is missing or not an array"},
        {"case not an object", "{\"docs\": [], \"cases\": [{\"now\": 0}, null, 7]}",
         "cases[2] is neither an object nor null"},
        {"bytes that are no UTF-8", "{\"docs\": [\xE2\x82 1]}", "JSON: unexpected '\xEF\xBF\xBD' at 10"},
        {"case a list", "{\"docs\": [], \"cases\": [[]]}", "cases[0] is neither an object nor null"},
        {"now beyond the calendar", "{\"docs\": [], \"cases\": [{\"now\": 9223372036854775807}]}",
         "cases[0]: now 9223372036854775807 lies beyond"},
        {"now beyond the Jalali years", "{\"docs\": [], \"cases\": [null, {\"now\": 64060588800000}]}",
         "cases[1]: Jalali year out of range: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        fs::path in = dir_ / "in.json", out = dir_ / "out.json";
        // Without this the "missing file" row could find an input from before, as the rows share
        // one folder.
        fs::remove(in);
        if (row.Text) WriteFile(in, *row.Text);
        // Written anew for every row, so that a row that damages the output cannot make the next
        // one fail too.
        WriteFile(out, "earlier output");
        Outcome run = RunCommand({in.string(), out.string()}, dir_ / "err.txt");
        // 1 is a run that failed; wrong usage gives 2, as tested below.
        EXPECT_EQ(run.Code, 1);
        EXPECT_THAT(run.Err, HasSubstr("tavrel-parity: "));
        EXPECT_THAT(run.Err, HasSubstr(row.Message));
        EXPECT_THAT(run.Err, HasSubstr(in.string()));
        EXPECT_EQ(ReadFile(out), "earlier output");
        EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
    }
}

// The input is valid here, so the failure can only come from the output path: once its parent
// folder does not exist, once the path is itself an existing folder.
TEST_F(ParityErrors, OutputThatCannotBeStored) {
    fs::path in = dir_ / "in.json";
    WriteFile(in, "{\"docs\": [], \"cases\": [null]}");
    struct Row {
        const char* Name;
        fs::path Out;
    } rows[] = {
        {"missing folder", dir_ / "nowhere" / "out.json"},
        {"a folder in the way", dir_},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Outcome run = RunCommand({in.string(), row.Out.string()}, dir_ / "err.txt");
        EXPECT_EQ(run.Code, 1);
        EXPECT_THAT(run.Err, HasSubstr("cannot write " + row.Out.string()));
        EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
    }
    // The second row aimed the output at this very folder, which must still be a folder
    // afterwards.
    EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(ParityErrors, TooFewArgumentsIsAUsageError) {
    fs::path in = dir_ / "in.json";
    WriteFile(in, "{\"docs\": [], \"cases\": []}");
    // The vectors are spelled out because the element type of a bare nested brace list could not
    // be deduced. The second one has an input but no output path.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{in.string()}}) {
        Outcome run = RunCommand(args, dir_ / "err.txt");
        EXPECT_EQ(run.Code, 2);
        EXPECT_THAT(run.Err, HasSubstr("usage: tavrel-parity IN.json OUT.json"));
    }
}

TEST_F(ParityErrors, ASuccessfulRunReplacesTheOutput) {
    fs::path in = dir_ / "in.json", out = dir_ / "out.json";
    // 2^32 + 210 minutes is cut to its low 32 bits: 210.
    WriteFile(in, "{\"offsetMinutes\": 4294967506, \"docs\": [], \"cases\": []}");
    WriteFile(out, "earlier output, longer than the new one");
    Outcome run = RunCommand({in.string(), out.string()}, dir_ / "err.txt");
    // Stops here on failure, since the file would then still hold the earlier text; the program's
    // message is printed as the reason.
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(ReadFile(out), "{\"offsetMinutes\":210,\"docs\":[],\"cases\":[]}");
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

TEST_F(ParityErrors, OutputIsUtf8WhateverTheInputHeld) {
    fs::path in = dir_ / "in.json", out = dir_ / "out.json";
    // A byte-order mark, stray bytes and a lone surrogate's escape: the docs go back as they were
    // read, as UTF-8 text.
    WriteFile(in, "\xEF\xBB\xBF{\"docs\": [{\"title\": \"a\xFF\x62\", \"s\": \"\\ud800\"}], \"cases\": []}");
    Outcome run = RunCommand({in.string(), out.string()}, dir_ / "err.txt");
    ASSERT_EQ(run.Code, 0) << run.Err;
    // The byte-order mark is gone, and the missing offset is written as 0. The stray byte FF
    // became U+FFFD, while the lone surrogate stays an escape because it has no UTF-8 form. \x62
    // is the letter b: written plainly after \xFF or \xBD it would be read as one more hex digit
    // of that escape.
    EXPECT_EQ(ReadFile(out), "{\"offsetMinutes\":0,\"docs\":[{\"title\":\"a\xEF\xBF\xBD\x62\",\"s\":\"\\ud800\"}],\"cases\":[]}");
}

}  // namespace
