#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Tavrel::Platform {

namespace {

bool Fail(std::string* error, std::string_view what, const std::string& path, int err) {
    if (error) {
        error->assign(what);
        error->append(" ").append(path).append(": ").append(std::strerror(err));
    }
    return false;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error, unsigned mode) {
    const std::string tmp = path + ".tmp";
    // A fresh file of our own: whatever an earlier crash or anyone else left at the name, a link
    // included, is removed rather than written through.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return Fail(error, "write", tmp, errno);
    int err = 0;
    std::size_t done = 0;
    while (done < bytes.size() && err == 0) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) done += static_cast<std::size_t>(n);
        else if (errno != EINTR) err = errno;
    }
    // On the disk before the name points at it, or a power cut could leave the name on nothing.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        return Fail(error, "write", path, err);
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Fail(error, "sync", folder, errno);
    if (::fsync(dir) != 0) err = errno;
    ::close(dir);
    if (err != 0) return Fail(error, "sync", folder, err);
    return true;
}

bool AtomicFile::Read(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(s).str();
    return true;
}

}  // namespace Tavrel::Platform
