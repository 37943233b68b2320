#pragma once

#include <string>

// Extended attributes the platform keeps on files. Linux lets unprivileged programs set only
// attributes in the "user." namespace, so the platform's names live there.

// The attribute that keeps a file out of the user's backups.
constexpr const char* kHostExcludeFromBackupAttribute = "user.com.apple.MobileBackup";

// Sets the do-not-back-up attribute of the path to the single byte 1. The result is the
// system call's: 0 on success, -1 on failure (a file system without user attributes fails).
int HostExcludeFileFromBackup(const std::string& path);
