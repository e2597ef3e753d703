/*
 * Drives KeyStore against real files in a fresh directory per test. One store seals a text, and
 * the same store or a second one on the same path opens it, so the key has to come back from disk.
 * An empty string means a failed seal and std::nullopt a refused open. The tests also inspect the
 * key file itself: its mode, its size and the temporary name beside it.
 */
#include "platform/KeyStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tavrel::Platform::KeyStore;

class KeyStoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrel-keys-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the writable buffer. If it fails, the
        // test body is skipped and dir_ stays empty.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A file that cannot be opened reads as empty, so a check that some text is absent needs an
    // existence check first.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st{};
        ::stat(p.c_str(), &st);
        // Keeps the nine permission bits. A failed stat leaves the zeroed struct, so the result is
        // 0 and cannot pass for 0600.
        return st.st_mode & 0777;
    }
    fs::path dir_;
};

TEST_F(KeyStoreFiles, SealedTextOpensOnlyUnderItsKeyAndLabel) {
    const std::string secret = "tok_SecretBearer42";
    KeyStore keys(dir_ / "key");
    std::string sealed = keys.Seal(secret, "tav.token");
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find(secret), std::string::npos);
    EXPECT_NE(keys.Seal(secret, "tav.token"), sealed) << "every seal takes a fresh nonce";

    EXPECT_EQ(keys.Open(sealed, "tav.token"), secret);
    EXPECT_EQ(KeyStore(dir_ / "key").Open(sealed, "tav.token"), secret) << "the same installation reads it again";
    EXPECT_EQ(keys.Open(sealed, "tav.other"), std::nullopt);
    EXPECT_EQ(KeyStore(dir_ / "other-key").Open(sealed, "tav.token"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir_ / "other-key")) << "opening never makes a key";

    std::string tampered = sealed;
    // Always changes the byte: writing 'A' alone would leave the text intact wherever the middle
    // already held one.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(keys.Open(tampered, "tav.token"), std::nullopt);
    EXPECT_EQ(keys.Open(secret, "tav.token"), std::nullopt) << "a value in the clear is not taken";
    EXPECT_EQ(keys.Open("", "tav.token"), std::nullopt);
    // An empty secret comes back as an empty string, distinct from the nullopt of a refusal.
    EXPECT_EQ(keys.Open(keys.Seal("", "tav.token"), "tav.token"), "");
}

TEST_F(KeyStoreFiles, KeyFileIsPrivateAndHoldsNoSecret) {
    const std::string secret = "tok_SecretBearer42";
    KeyStore keys(dir_ / "data" / "key");
    std::string sealed = keys.Seal(secret, "tav.token");
    ASSERT_TRUE(fs::exists(dir_ / "data" / "key"));
    EXPECT_EQ(Mode(dir_ / "data" / "key"), 0600u);
    EXPECT_EQ(fs::file_size(dir_ / "data" / "key"), 32u);
    EXPECT_EQ(Read(dir_ / "data" / "key").find(secret), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "data" / "key.tmp"));

    // A key left open to others is tightened and still used.
    ::chmod((dir_ / "data" / "key").c_str(), 0644);
    EXPECT_EQ(KeyStore(dir_ / "data" / "key").Open(sealed, "tav.token"), secret);
    EXPECT_EQ(Mode(dir_ / "data" / "key"), 0600u);
}

// The new key goes to a file of its own: a link left at the temporary name is replaced, and the
// file it points at keeps its content.
TEST_F(KeyStoreFiles, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    { std::ofstream(dir_ / "elsewhere", std::ios::binary) << "keep me"; }
    fs::create_symlink(dir_ / "elsewhere", dir_ / "key.tmp");
    KeyStore keys(dir_ / "key");
    std::string sealed = keys.Seal("tok_x", "tav.token");
    ASSERT_FALSE(sealed.empty()) << keys.LastError();
    EXPECT_EQ(Read(dir_ / "elsewhere"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir_ / "key"));
    EXPECT_EQ(fs::file_size(dir_ / "key"), 32u);
    EXPECT_EQ(Mode(dir_ / "key"), 0600u);
    // symlink_status looks at the name itself; a plain exists would follow a link and miss a
    // dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "key.tmp")));
    EXPECT_EQ(KeyStore(dir_ / "key").Open(sealed, "tav.token"), "tok_x");
}

TEST_F(KeyStoreFiles, DamagedKeyFileLosesTheSecretAndIsReplacedOnTheNextSeal) {
    std::string sealed = KeyStore(dir_ / "key").Seal("tok_x", "tav.token");
    { std::ofstream(dir_ / "key", std::ios::binary | std::ios::trunc) << "short"; }
    KeyStore keys(dir_ / "key");
    EXPECT_EQ(keys.Open(sealed, "tav.token"), std::nullopt);
    std::string again = keys.Seal("tok_y", "tav.token");
    ASSERT_FALSE(again.empty());
    // A new store must find the replacement key on disk, not in the memory of the one that sealed.
    EXPECT_EQ(KeyStore(dir_ / "key").Open(again, "tav.token"), "tok_y");
}

}  // namespace
