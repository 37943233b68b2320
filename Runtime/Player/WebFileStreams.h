#pragma once

#include "Runtime/Player/FileStream.h"
#include "Runtime/Player/WebFileHeader.h"

#include <memory>

// The in-memory stream that unpacks the data stream a parsed header describes, or null with
// the reason in error when the header cannot describe one.
std::unique_ptr<FileStream> CreateMemoryFileStream(const WebFileHeader& header, uint32_t expectedCrc, std::string& error);
// The same for a download made for the cache: a stream that writes the inner files into a new
// entry of the download cache.
std::unique_ptr<FileStream> CreateDiskCacheFileStream(const WebFileHeader& header, const std::string& cacheURL,
                                                      int32_t version, uint32_t expectedCrc, std::string& error);
