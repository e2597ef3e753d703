/*
 * Checks how Sink turns a caught exception or a plain string into a stored line, how many lines it
 * keeps, and how it passes them to a listener. Lines arrive through Write, through Swallowed
 * inside a catch block, or from a Db whose change handler throws. Lines and listener are static
 * state shared by the tests.
 */
#include "core/Sink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "core/Db.h"

using namespace Tavrel::Core;
using Lines = std::vector<std::string>;
using StoreTest::MakeDoc;

namespace {

// Every test starts from an empty sink without a listener and leaves it that way.
class SinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sink::Clear();
        Sink::Listen(nullptr);
    }
    void TearDown() override {
        Sink::Clear();
        Sink::Listen(nullptr);
    }
};

TEST_F(SinkTest, SwallowedNamesWhereAndWhatWasThrown) {
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        // Called inside the handler, where the current exception can still be inspected: a
        // std::exception adds its what() text, the int below a fixed phrase.
        Sink::Swallowed("Saving");
    }
    try {
        throw 42;
    } catch (...) {
        Sink::Swallowed("Counting");
    }
    Sink::Write("[QuillMesh] a whole line");
    EXPECT_EQ(Sink::Lines(), (Lines{"Saving: disk full", "Counting: an exception of unknown type",
                                    "[QuillMesh] a whole line"}));
}

TEST_F(SinkTest, KeepsOnlyTheMostRecentLines) {
    for (std::size_t i = 0; i < Sink::Kept + 2; ++i) Sink::Write("line " + std::to_string(i));
    Lines lines = Sink::Lines();
    ASSERT_EQ(lines.size(), Sink::Kept);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line " + std::to_string(Sink::Kept + 1));
}

TEST_F(SinkTest, TheListenerHearsEveryLineAndItsOwnFailureStopsThere) {
    Lines heard;
    Sink::Listen([&](const std::string& line) { heard.push_back(line); });
    Sink::Write("one");
    // Listen returns the listener it replaces, which lets the recording one be put back
    // afterwards.
    auto previous = Sink::Listen([](const std::string&) { throw std::runtime_error("log gone"); });
    EXPECT_NO_THROW(Sink::Write("two"));
    Sink::Listen(previous);
    Sink::Write("three");
    EXPECT_EQ(heard, (Lines{"one", "three"}));
    EXPECT_EQ(Sink::Lines(), (Lines{"one", "two", "three"}));
}

TEST_F(SinkTest, AFailingChangeHandlerOfTheDbLandsHere) {
    Db db;
    db.Changed.Add([](const DocPtr&) { throw std::runtime_error("handler"); });
    // The throwing handler does not undo the Put.
    db.Put(MakeDoc("goal", "g_1"), 1);
    EXPECT_EQ(db.Count("goal"), 1u);
    EXPECT_EQ(Sink::Lines(), (Lines{"Db.Changed: a handler failed for goal/g_1: handler"}));
}

}  // namespace
