/*
 * Carries out the store's file operations with POSIX calls, turning each failure into its errno
 * value. The object has no state: Create hands out a descriptor, and the caller passes it to Write
 * and Sync and must finally Close it. For a replacement that survives a crash the order is Create,
 * Write, Sync, Close, Rename, then SyncFolder on the parent folder.
 */
#include "core/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Tavrel::Core {

namespace {

class DiskFiles final : public FileSystem {
public:
    int Read(const std::string& path, std::string& text) override {
        text.clear();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        struct stat st {};
        // Only a first guess: the loop reads until end of file, even if fstat fails or the file
        // grows meanwhile.
        std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
        std::size_t have = 0;
        for (;;) {
            // The spare byte lets end of file show without another resize. A 10-byte file gets 11
            // bytes, reads 10, then reads 0 and stops; if it has grown to fill all 11, the buffer
            // becomes 22.
            if (have == text.size()) text.resize(std::max<std::size_t>(have + 1, std::max(size + 1, have * 2)));
            ssize_t n = ::read(fd, text.data() + have, text.size() - have);
            if (n > 0) {
                have += static_cast<std::size_t>(n);
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                // Saved first, because close may change errno.
                int err = errno;
                ::close(fd);
                text.clear();
                return err;
            }
        }
        ::close(fd);
        text.resize(have);
        return 0;
    }

    int Create(const std::string& path, Handle& file) override {
        // O_TRUNC empties an existing file at once, before any new byte is written.
        file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return file < 0 ? errno : 0;
    }

    int Write(Handle file, std::string_view bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take only part of the bytes, so the loop goes on from `done`; after an
            // error the file can hold a partial text.
            ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
            if (n >= 0) done += static_cast<std::size_t>(n);
            else if (errno != EINTR) return errno;
        }
        return 0;
    }

    int Sync(Handle file) override { return ::fsync(file) == 0 ? 0 : errno; }
    int Close(Handle file) override { return ::close(file) == 0 ? 0 : errno; }

    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int MoveAside(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        // Only these two mean that the flag or the call is unsupported; others, such as EEXIST,
        // are the final answer.
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without the flag: a new link fails on a taken name just as well.
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        // If this fails, the file stays reachable under both names and the error is returned.
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    }

    int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    int SyncFolder(const std::string& path) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int err = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return err;
    }

    int List(const std::string& folder, std::vector<std::string>& names) override {
        names.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return errno;
        errno = 0;
        while (const dirent* e = ::readdir(dir)) {
            std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
            // readdir returns null both at the end and on failure, so errno must be zero before
            // each call to tell them apart.
            errno = 0;
        }
        int err = errno;
        ::closedir(dir);
        return err;
    }

    int MakeFolders(const std::string& path) override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, and a folder that already
        // exists counts as success.
        std::filesystem::create_directories(path, ec);
        return ec.value();
    }
};

}  // namespace

FileSystem& FileSystem::Disk() {
    static DiskFiles disk;
    return disk;
}

}  // namespace Tavrel::Core
