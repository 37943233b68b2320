#pragma once

#include <string>

// The application's three data folders. Each call returns a new string.

// The "Data" folder inside the application bundle.
std::string GetDataPath();
// The documents folder, created with its missing parents; empty when the platform gives
// none or it cannot be created.
std::string GetPersistentDataPath();
// The same for the caches folder.
std::string GetTemporaryCachePath();

// Creates the directory and any missing ancestors; true when it exists afterwards, false when
// a regular file has the name or no ancestor exists.
bool CreateDirectoryRecursive(const std::string& path);
