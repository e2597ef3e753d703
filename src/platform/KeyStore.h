#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Tavrel::Platform {

// Keeps secrets encrypted at rest: AES-256-GCM under a device key of 32 random bytes kept in one
// file readable by this user alone (mode 0600). A sealed text is base64 of a version byte, the
// 12-byte nonce, the cipher text and the 16-byte tag; the label (what the secret is for) is
// bound in as associated data, so a sealed value cannot be moved to another use. A lost or
// damaged key file makes earlier sealed values unreadable, never readable by someone else.
// Nothing here logs or reports a secret.
class KeyStore {
public:
    explicit KeyStore(std::filesystem::path keyFile);
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // The empty text when the key cannot be had or made (see LastError).
    std::string Seal(std::string_view plain, std::string_view label);
    // None for a text that was not sealed here under this label, or was changed since.
    std::optional<std::string> Open(std::string_view sealed, std::string_view label);
    const std::string& LastError() const { return error_; }
    const std::filesystem::path& KeyFile() const { return file_; }

    // Bytes from the system's cryptographic source; false when it fails.
    static bool RandomBytes(std::span<unsigned char> out);

private:
    bool Key(bool create);
    bool ReadKey();
    bool MakeKey();

    std::filesystem::path file_;
    std::array<unsigned char, 32> key_{};
    bool haveKey_ = false;
    std::string error_;
};

}  // namespace Tavrel::Platform
