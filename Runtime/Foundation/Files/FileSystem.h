#pragma once

#include <cstddef>
#include <set>
#include <string>

// Tests, creation, listing, deletion and renaming of files and directories. Relative paths
// are resolved against the base directory (except by RenameFile); nothing here takes a lock.

// The status of the path can be read (symbolic links followed) and names a regular file, or
// a directory.
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);

// False when a regular file has the name; true when the directory exists; otherwise creates
// it (0755). Parents are not created.
bool CreateDirectory(const std::string& path);

// Adds JoinPath(path, name) for every entry except ".", ".." and ignored names; false when
// the directory cannot be opened.
bool ListDirectory(const std::string& path, std::set<std::string>& entries);

// Names the listing skips: empty, hidden (leading "."), "cvs" in any case, backups ending in
// "~", and names of at least 4 characters ending in ".tmp" in any case.
bool IsIgnoredFileName(const char* name, size_t length);

// Deletes a file, a symbolic link (never its target) or a whole directory tree. Stops at the
// first failure, leaving the rest in place.
bool DeleteRecursively(const std::string& path);

// Renames with both paths as given (not resolved against the base directory).
bool RenameFile(const std::string& from, const std::string& to);

// Whether another holder has an advisory lock on the file, or on any file in the directory
// tree. A file that cannot be opened counts as locked.
bool IsFileOrDirectoryLocked(const std::string& path);
