#pragma once

#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Player/WebFileEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The part the two disk-cache streams share: a temporary folder of the cache holding "__lock"
// (locked while the folder is filled), the inner files written into it piece by piece, one open
// file at a time, and the store that moves the folder into place as the cache entry of a URL
// and version. Every operation answers an error text, empty when it went well.
class DiskCacheEntryWriter
{
public:
    DiskCacheEntryWriter(const std::string& cacheURL, int32_t version);
    // Deletes the temporary folder unless it became the entry.
    ~DiskCacheEntryWriter();
    DiskCacheEntryWriter(const DiskCacheEntryWriter&) = delete;
    DiskCacheEntryWriter& operator=(const DiskCacheEntryWriter&) = delete;

    // Empty when the cache could not give a temporary folder; the stream then fails at once.
    const std::string& GetTempFolder() const { return m_TempFolder; }

    // Whether the current folder has room for the whole uncompressed size, evicting if needed.
    static bool MakeRoom(uint64_t bytes);

    // Writes the bytes of the files that meet the piece [position, position + length) of the
    // uncompressed data stream. Files are written in stream order through one open file; an empty file
    // is created as soon as a piece reaches its position. A directory out of order or
    // overlapping can only fail, never stall.
    std::string WritePiece(const std::vector<WebFileEntry>& files, uint64_t position, const uint8_t* data, size_t length);
    // Writes the entry info, replaces an entry of the same name, moves the folder into place
    // and records it in the current folder.
    std::string Store(const std::vector<WebFileEntry>& files);
    // Deletes the stored entry of the URL and version.
    std::string RemoveStoredEntry();

    int32_t GetBytesWritten() const { return m_BytesWritten; }

    // Names that could escape the temporary folder or clash with the cache's own files.
    static bool IsRefusedName(const std::string& name);

private:
    std::string GetStoredEntryPath() const;
    void CloseDataFile();

    StdioFile m_DataFile;
    StdioFile m_LockFile;
    std::string m_CurrentFileName;
    std::string m_TempFolder;
    std::string m_CacheURL;
    int32_t m_Version = 0;
    int32_t m_BytesWritten = 0;
    // Index of the open file in the list; -1 when none.
    ptrdiff_t m_Current = -1;
    // Files written to their end (or refused), which later pieces pass over.
    std::vector<bool> m_Finished;
    // The files by start in the stream.
    std::vector<size_t> m_Order;
    bool m_Moved = false;
};
