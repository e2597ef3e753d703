#include "parity/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Utf8.h"
#include "parity/Program.h"

namespace Tavrel::Parity {

namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw ParityError(what + " " + path + ": " + Reason(err));
}

// Closes and removes the temporary file unless the rename took it over.
class TempFile {
public:
    explicit TempFile(const std::string& target) {
        // A stale file of an earlier killed run, or anything planted under the name, is never
        // reused or followed: the name must be new.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) Fail("cannot write", target, errno);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

}  // namespace

std::string TextFile::Read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("cannot read", path, errno);
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            Fail("cannot read", path, err);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Read as UTF-8 text, as the store reads its files: a mark at the start goes, bytes that are no
    // UTF-8 become U+FFFD, so the output written from it is UTF-8 whatever the input held.
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    if (body.size() == text.size() && Core::Utf8::IsValid(body)) return text;
    return Core::Utf8::Decode(body);
}

void TextFile::Replace(const std::string& path, const std::string& text) {
    TempFile temp(path);
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(temp.Fd(), at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot write", path, errno);
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(temp.Fd()) != 0) Fail("cannot write", path, errno);
    if (temp.Close() != 0) Fail("cannot write", path, errno);
    if (::rename(temp.Path().c_str(), path.c_str()) != 0) Fail("cannot write", path, errno);
    temp.Keep();
}

}  // namespace Tavrel::Parity
