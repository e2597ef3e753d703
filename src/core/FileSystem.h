#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tavrel::Core {

// The few file operations the store is made of, so that a test can stand between the store and
// the disk and see what a crash cannot show: the order of writes, flushes and renames. Every
// operation returns 0 or the errno value of its failure.
class FileSystem {
public:
    using Handle = int;

    virtual ~FileSystem() = default;

    // The whole file into `text`, which keeps its capacity; ENOENT when nothing is there.
    virtual int Read(const std::string& path, std::string& text) = 0;
    // A new or emptied file, open for writing.
    virtual int Create(const std::string& path, Handle& file) = 0;
    // Writes all of `bytes`.
    virtual int Write(Handle file, std::string_view bytes) = 0;
    // Returns once the file's data is on the disk.
    virtual int Sync(Handle file) = 0;
    virtual int Close(Handle file) = 0;
    // Replaces whatever is at `to`.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Never replaces: EEXIST when `to` is taken.
    virtual int MoveAside(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // Returns once the folder's entries (the renames in it) are on the disk.
    virtual int SyncFolder(const std::string& path) = 0;
    // The names of the folder's entries, in the order the folder lists them.
    virtual int List(const std::string& folder, std::vector<std::string>& names) = 0;
    // Creates the folder with any missing parents.
    virtual int MakeFolders(const std::string& path) = 0;

    // The device's own file system.
    static FileSystem& Disk();
};

}  // namespace Tavrel::Core
