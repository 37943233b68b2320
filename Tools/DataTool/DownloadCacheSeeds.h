#pragma once

#include <string>

// Seeds of the download cache's drivers: info files of entries and folders as the cache writes
// them, and damaged ones, in folder/cache_info; data streams for the disk-cache streams (ours,
// and directories out of order, overlapping or with hostile names) in folder/disk_cache_stream.
bool WriteDownloadCacheSeeds(const std::string& folder);
