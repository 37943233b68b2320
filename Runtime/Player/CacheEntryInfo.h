#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The "__info" text files of the download cache. An entry's info holds -1, its last-used time,
// the number of its files and their names, one per line; a cache folder's info holds its expiry
// time, the format number 1 and the oldest entry's last-used time. Both are outside input when
// read back: every line is checked, and a damaged file only answers false.

// Reads folder/"__info" of a cache folder. False when the file is missing or empty or its
// first line is no integer; a line 2 must then be a format number of at least 1 followed by
// a line 3 with the oldest time. Either output may be null.
bool ReadCacheFolderInfo(const std::string& folder, int64_t* expiryTime, int64_t* oldestTime);

// Reads folder/"__info" of an entry. False when line 1 is missing or not negative, or when line
// 2 or 3 is missing; the time of line 2 is handed out as soon as it is read. With names, true
// only when as many name lines follow as line 3 says (the names are then those lines). Either
// output may be null.
bool ReadCacheEntryInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names);

// Writes folder/"__info" of an entry and keeps it out of backups; the bytes written, 0 when it
// could not be written.
int32_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time);

// Writes a cache folder's "__info" as WriteCacheEntryInfo does; false when it could not.
bool WriteCacheFolderInfo(const std::string& folder, int64_t expiryTime, int64_t oldestTime);
