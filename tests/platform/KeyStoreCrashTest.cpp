#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/KeyStore.h"

namespace {

namespace fs = std::filesystem;
using Tavrel::Platform::KeyStore;

constexpr int kKills = 20;

fs::path KeyOf(const fs::path& dir, std::int64_t i) { return dir / ("key-" + std::to_string(i)); }
fs::path SealedOf(const fs::path& dir, std::int64_t i) { return dir / ("sealed-" + std::to_string(i)); }

// Makes key after key, each sealing one secret, and reports each finished one on the pipe
// (8 bytes, written whole or not at all) once its sealed text is on disk.
[[noreturn]] void RunChild(const fs::path& dir, std::int64_t start, int report) {
    ::alarm(20);  // never outlive a parent that failed to kill us
    for (std::int64_t i = start;; ++i) {
        std::string sealed = KeyStore(KeyOf(dir, i)).Seal("tok_" + std::to_string(i), "tav.token");
        if (sealed.empty()) ::_exit(2);
        {
            std::ofstream out(SealedOf(dir, i), std::ios::binary | std::ios::trunc);
            out << sealed;
        }
        if (::write(report, &i, sizeof i) != sizeof i) ::_exit(3);
    }
}

TEST(KeyStoreCrash, KeysAreWholeAndPrivateWhereverTheWriterDies) {
    std::string pattern = (fs::temp_directory_path() / "tavrel-keycrash-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    std::random_device entropy;
    const unsigned seed = entropy();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 20000);  // microseconds before the kill

    std::int64_t next = 0;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(dir, next, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
        std::int64_t i = 0, last = next - 1;
        while (::read(fds[0], &i, sizeof i) == sizeof i) last = i;
        ::close(fds[0]);

        for (std::int64_t k = next; k <= last; ++k) {
            std::ifstream in(SealedOf(dir, k), std::ios::binary);
            std::string sealed{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(KeyStore(KeyOf(dir, k)).Open(sealed, "tav.token"), "tok_" + std::to_string(k)) << k;
        }
        // The one being made when the kill came: no key yet, or a whole private one.
        fs::path cut = KeyOf(dir, last + 1);
        if (fs::exists(cut)) {
            struct stat st{};
            ASSERT_EQ(::stat(cut.c_str(), &st), 0);
            EXPECT_EQ(st.st_size, 32);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        next = last + 2;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
