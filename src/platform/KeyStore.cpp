/*
 * Seals secrets into text and opens them again under one key, which is read from its file on first
 * need and then held in memory until the store is destroyed. Seal and Open both ask Key for it:
 * the copy in memory comes first, then the file, and for Seal a newly made key as the last resort.
 * The nonce, cipher text and tag travel inside the sealed text, so the key is the one thing that
 * must survive between runs. A failure leaves its reason in error_, which a later success does not
 * clear, so read it straight after a call that failed.
 */
#include "platform/KeyStore.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/AtomicFile.h"

namespace Tavrel::Platform {

namespace {

// First byte of a sealed value. Open refuses any other number, so a changed layout needs a new
// one.
constexpr unsigned char Version = 1;
// The nonce length GCM takes by default; another length would also have to be set on the cipher
// context in both Seal and Open.
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes. 29 bytes need 40 characters, so 41 are reserved and the resize
    // drops the last.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::vector<unsigned char>> Unbase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: 40
    // characters ending in one "=" decode to 30 bytes, of which 29 are real.
    std::size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// Reads errno as it stands, so it must run before another system call can change it.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

KeyStore::KeyStore(std::filesystem::path keyFile) : file_(std::move(keyFile)) {}

// OPENSSL_cleanse rather than memset, which may be optimised away for memory about to go.
KeyStore::~KeyStore() { OPENSSL_cleanse(key_.data(), key_.size()); }

bool KeyStore::RandomBytes(std::span<unsigned char> out) {
    return out.empty() || RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

// With create set, a failed read of whatever kind leads to MakeKey, not just a missing file.
// Values sealed under a replaced key no longer open.
bool KeyStore::Key(bool create) {
    if (haveKey_) return true;
    if (ReadKey()) return true;
    return create && MakeKey();
}

bool KeyStore::ReadKey() {
    // O_NOFOLLOW refuses a symbolic link in the file's place. The checks below use the open
    // descriptor, so they describe the same file that is read.
    int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno == ENOENT ? "no key file" : Errno("key file unreadable");
        return false;
    }
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size == 32;
    if (!ok) {
        error_ = "key file is not a key of this user";
    } else {
        // A key that others could read is tightened rather than dropped: dropping it would
        // lose the stored sign-in, and the reader it was open to may already have it either way.
        if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        ok = ::read(fd, key_.data(), key_.size()) == static_cast<ssize_t>(key_.size());
        if (!ok) error_ = "key file short";
    }
    ::close(fd);
    // Set only after all 32 bytes arrived; a short read may leave part of a key in key_, which
    // this flag keeps from being used.
    haveKey_ = ok;
    return ok;
}

bool KeyStore::MakeKey() {
    std::array<unsigned char, 32> fresh{};
    if (!RandomBytes(fresh)) {
        error_ = "no random bytes";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Written in full to a private temporary name, moved in place and the folder synced: a crash
    // leaves no half key, and the file is never readable by anyone else, not even for a moment.
    std::string error;
    if (!AtomicFile::Write(file_.string(), {reinterpret_cast<const char*>(fresh.data()), fresh.size()}, &error, 0600)) {
        error_ = "key file not written: " + error;
        OPENSSL_cleanse(fresh.data(), fresh.size());
        return false;
    }
    // A narrow umask must not leave the key unreadable to its owner at the next start.
    ::chmod(file_.c_str(), 0600);
    // Taken into use only once the file is written, so nothing is sealed under a key that the next
    // start could not find.
    key_ = fresh;
    OPENSSL_cleanse(fresh.data(), fresh.size());
    haveKey_ = true;
    return true;
}

std::string KeyStore::Seal(std::string_view plain, std::string_view label) {
    if (!Key(true)) return {};
    // A 5-byte secret makes 34 bytes: version at 0, nonce at 1 to 12, cipher text at 13 to 17, tag
    // at 18 to 33. GCM does not pad, so the cipher text is as long as the secret.
    std::vector<unsigned char> out(1 + NonceBytes + plain.size() + TagBytes);
    out[0] = Version;
    unsigned char* nonce = out.data() + 1;
    unsigned char* body = nonce + NonceBytes;
    // A new nonce for each call: repeating one under the same key breaks GCM. Sealing the same
    // text twice therefore gives different results.
    if (!RandomBytes({nonce, NonceBytes})) {
        error_ = "no random bytes";
        return {};
    }
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    // The label goes in first, with no output buffer, which marks it as associated data. The tag
    // exists only after the final step.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(label.data()),
                                static_cast<int>(label.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), body, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), body + n, &n) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, body + plain.size()) == 1;
    if (!ok) {
        error_ = "encryption failed";
        return {};
    }
    return Base64(out);
}

std::optional<std::string> KeyStore::Open(std::string_view sealed, std::string_view label) {
    auto bytes = Unbase64(sealed);
    // The shortest valid value is 29 bytes, an empty secret, which opens to an empty string and
    // not to none. Checking this first also keeps the size below from wrapping around.
    if (!bytes || bytes->size() < 1 + NonceBytes + TagBytes || (*bytes)[0] != Version) {
        error_ = "not a sealed value";
        return std::nullopt;
    }
    // Never makes a key, since a new one could not open an older value. ReadKey has already set
    // the error.
    if (!Key(false)) return std::nullopt;
    const unsigned char* nonce = bytes->data() + 1;
    const unsigned char* body = nonce + NonceBytes;
    std::size_t size = bytes->size() - 1 - NonceBytes - TagBytes;
    std::string plain(size, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(plain.data());
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int n = 0;
    // The decrypted bytes reach plain before they are verified; the final step compares the tag,
    // which must be set before it. Until that succeeds the text must not leave this method.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(label.data()),
                                static_cast<int>(label.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), dst, &n, body, static_cast<int>(size)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes,
                                  const_cast<unsigned char*>(body + size)) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), dst + n, &n) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        error_ = "sealed value does not open";
        return std::nullopt;
    }
    return plain;
}

}  // namespace Tavrel::Platform
