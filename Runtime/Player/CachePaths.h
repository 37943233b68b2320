#pragma once

#include <cstdint>
#include <string>

// Where the asset-bundle download cache lives on disk and the file-system work its folders
// need. The root is the Library folder joined with "KestoCache"; without a Library folder the
// root is empty and the cache is off: no path is made, nothing is listed or deleted.

constexpr const char* kCacheRootName = "KestoCache";
constexpr const char* kCacheTempFolderName = "Temp";
constexpr const char* kCacheInfoFileName = "__info";
constexpr const char* kCacheLockFileName = "__lock";

// Asked anew on every call, so a changed user data folder moves the cache.
std::string GetCacheRoot();

// With a non-empty name or with create, the root joined with the name; with create the folder
// and its parents are made and an empty path says that failed. With an empty name and no create,
// the root. Always empty while the cache is off.
std::string GetCachePath(const std::string& name, bool create);

// The key of a container is its URL's last path component without the query ("@version"
// appended unless the version is 0); the entry is named by the key's SHA-1.
std::string GetCacheEntryKey(const std::string& url, int32_t version);
std::string GetCacheEntryName(const std::string& url, int32_t version);

// A new folder root/"Temp"/<32 hexadecimal digits> for a stream to fill; empty on failure.
std::string MakeCacheTempFolder();

// Bytes of all regular files below the folder, at every depth (links are not followed); 0 for
// a path that is not a folder or cannot be listed.
uint32_t GetFolderSize(const std::string& path);

// A folder is in use while a file below it cannot be opened or is locked by another holder.
bool IsCacheFolderInUse(const std::string& path);

// Deletes a folder of the cache with everything in it. Only paths strictly below a non-empty,
// absolute root are touched; anything else is refused with false.
bool DeleteCacheTree(const std::string& path);

// Seconds since 1970 as the cache sees them. Tests put their own clock in (null restores the
// system's).
using CacheClockFunction = int64_t (*)();
void SetCacheClockFunction(CacheClockFunction clock);
bool IsCacheClockFunctionInstalled();
int64_t GetCacheTime();
