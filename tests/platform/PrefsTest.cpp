/*
 * Tests a key-value store that keeps its values in a prefs.json inside a given folder. Each test
 * gets a fresh temporary folder, and most write through one Prefs and read through a new one, so
 * the value compared has been through the disk. The fixture also captures log messages, which tell
 * a quiet start from a reported problem. The last test kills real child processes in the middle of
 * writing.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"

using namespace Tavrel::Platform;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrel-prefs-XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        root_ = mkdtemp(pattern);
        saved_ = Log::SetSink([this](Log::Level, std::string_view m) { logged_.emplace_back(m); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is replaced before the fixture goes away.
        Log::SetSink(saved_);
        fs::remove_all(root_);
    }
    std::string File() const { return root_ + "/prefs.json"; }

    std::string root_;
    std::vector<std::string> logged_;
    Log::Sink saved_;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    {
        Prefs p(root_);
        EXPECT_FALSE(p.Has("tav.room"));
        EXPECT_EQ(p.Get("tav.lastSeen", "0"), "0");
        EXPECT_TRUE(p.Set("tav.room", "ROOM42"));
        EXPECT_TRUE(p.Set("tav.lastSeen", "1767225600000"));
        EXPECT_TRUE(p.Set("tav.timer", "{\"taskId\":\"t_a\"}"));
        EXPECT_TRUE(p.Set("tav.name", "\u0645\u06cc\u0646\u0627"));
        EXPECT_TRUE(p.Delete("tav.room"));
        // An empty value still counts as a stored key, unlike the deleted one above.
        EXPECT_TRUE(p.Set("tav.email", ""));
    }
    Prefs again(root_);
    EXPECT_FALSE(again.Has("tav.room"));
    EXPECT_EQ(again.Get("tav.lastSeen"), "1767225600000");
    EXPECT_EQ(again.Get("tav.timer"), "{\"taskId\":\"t_a\"}");
    EXPECT_EQ(again.Get("tav.name"), "\u0645\u06cc\u0646\u0627");
    EXPECT_TRUE(again.Has("tav.email"));
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
    // Exactly owner read and write, mode 0600: group and others get nothing.
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(PrefsTest, ATornTemporaryWriteIsIgnored) {
    Prefs(root_).Set("tav.room", "A1");
    // A crash in the middle of the next write leaves half a ".tmp" beside the intact file.
    std::ofstream(File() + ".tmp") << "{\"tav.room\":\"B";
    Prefs p(root_);
    EXPECT_EQ(p.Get("tav.room"), "A1");
    EXPECT_TRUE(p.Set("tav.room", "C3"));
    EXPECT_EQ(Prefs(root_).Get("tav.room"), "C3");
}

TEST_F(PrefsTest, ABrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    std::ofstream(File()) << "{\"tav.room\":";
    Prefs p(root_);
    EXPECT_FALSE(p.Has("tav.room"));
    ASSERT_EQ(logged_.size(), 1u);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(root_))
        if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(p.Set("tav.room", "A1"));
    EXPECT_EQ(Prefs(root_).Get("tav.room"), "A1");
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndKeptInMemory) {
    Prefs p(root_ + "/file-in-the-way/sub");
    // A plain file now stands where the store needs a folder, so the write fails whatever the
    // user's permissions are.
    std::ofstream(root_ + "/file-in-the-way") << "x";
    EXPECT_FALSE(p.Set("tav.room", "A1"));
    EXPECT_FALSE(p.LastError().empty());
    EXPECT_EQ(p.Get("tav.room"), "A1");
}

// A child writes a counter again and again and is killed at a random moment: the file it leaves
// always holds a whole value, never older than the last one the child reported as written.
TEST_F(PrefsTest, AKilledWriterLeavesAWholeFile) {
    std::mt19937 rng(7);
    for (int round = 0; round < 15; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipefd[0]);
            Prefs p(root_);
            // The folder is kept between rounds, so the count goes on from what the last killed
            // child left.
            int start = std::stoi(p.Get("n", "0"));
            for (int i = start + 1;; ++i) {
                if (!p.Set("n", std::to_string(i))) _exit(3);
                // A changing length, 0 to 3999 characters, makes the file grow and shrink between
                // writes.
                p.Set("pad", std::string(static_cast<std::size_t>(i % 4000), 'x'));
                // The number is sent only after Set has succeeded, so the file may be ahead of the
                // pipe but not behind it. That is why the parent checks with "at least".
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // While the parent held this end open, the draining loop below would wait forever instead
        // of meeting the end of the pipe.
        close(pipefd[1]);
        int last = 0, got = 0;
        ASSERT_EQ(read(pipefd[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));  // one write done
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
        close(pipefd[0]);
        Prefs p(root_);
        ASSERT_TRUE(p.Has("n")) << "round " << round;
        EXPECT_GE(std::stoi(p.Get("n")), last) << "round " << round;
        // The message is evaluated only if the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(logged_.empty()) << logged_.front();
    }
}

}  // namespace
