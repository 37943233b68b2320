#include "Runtime/Foundation/Files/FileSystem.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
bool StatusOf(const std::string& path, struct stat& status)
{
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0;
}

bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

int DeleteRecursivelyStep(const std::string& path)
{
    struct stat status{};
    const int statResult = lstat(path.c_str(), &status);
    if (statResult != 0)
        return statResult;
    // A symbolic link is removed itself, even when it points to a directory.
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str());

    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return -1;
    while (const dirent* entry = readdir(directory))
    {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        const int result = DeleteRecursivelyStep(JoinPath(path, entry->d_name));
        if (result != 0)
        {
            closedir(directory);
            return result;
        }
    }
    closedir(directory);
    return rmdir(path.c_str());
}

bool IsRegularFileLocked(const std::string& path)
{
    StdioFile file;
    if (!file.Open(path, FileOpenMode::Read, kFileOpenNoFlags))
        return true;
    const int descriptor = fileno(file.GetStream());
    int result;
    // An interrupted request is asked again; any other refusal means another holder.
    while ((result = flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
    {
    }
    const bool locked = result != 0;
    if (!locked)
        flock(descriptor, LOCK_UN | LOCK_NB);
    file.Close();
    return locked;
}

bool IsLockedBelow(const std::string& path, bool followLinks)
{
    struct stat status{};
    const std::string absolute = MakeAbsolutePath(path);
    const int result = followLinks ? stat(absolute.c_str(), &status) : lstat(absolute.c_str(), &status);
    if (result != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        std::set<std::string> entries;
        if (!ListDirectory(path, entries))
            return false;
        for (const std::string& entry : entries)
        {
            // Links inside the tree are not followed into directories: a link to an ancestor
            // would never end.
            if (IsLockedBelow(entry, false))
                return true;
        }
        return false;
    }
    if (S_ISREG(status.st_mode))
        return IsRegularFileLocked(path);
    if (S_ISLNK(status.st_mode) && IsRegularFile(path))
        return IsRegularFileLocked(path);
    return false;
}
} // namespace

bool IsRegularFile(const std::string& path)
{
    struct stat status{};
    return StatusOf(path, status) && S_ISREG(status.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat status{};
    return StatusOf(path, status) && S_ISDIR(status.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    if (IsRegularFile(path))
        return false;
    if (IsDirectory(path))
        return true;
    return mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0;
}

bool IsIgnoredFileName(const char* name, size_t length)
{
    if (length == 0 || name[0] == '.')
        return true;
    if (name[length - 1] == '~')
        return true;
    if (length == 3 && StrICmp(std::string(name, length).c_str(), "cvs") == 0)
        return true;
    return length >= 4 && StrICmp(std::string(name + length - 4, 4).c_str(), ".tmp") == 0;
}

bool ListDirectory(const std::string& path, std::set<std::string>& entries)
{
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (directory == nullptr)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        const size_t length = std::strlen(entry->d_name);
        if (IsDotOrDotDot(entry->d_name) || IsIgnoredFileName(entry->d_name, length))
            continue;
        entries.insert(JoinPath(path, entry->d_name));
    }
    closedir(directory);
    return true;
}

bool DeleteRecursively(const std::string& path)
{
    return DeleteRecursivelyStep(MakeAbsolutePath(path)) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool IsFileOrDirectoryLocked(const std::string& path)
{
    return IsLockedBelow(path, true);
}
