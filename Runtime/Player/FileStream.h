#pragma once

#include "Runtime/Player/WebFileEntry.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The unpacking end of a web-file container: takes the data stream (after the header) piece by
// piece, lists the inner files that are complete and keeps their bytes. A set error text fails
// the stream and everything fed after it is ignored.
class FileStream
{
public:
    virtual void AddFile(const std::string& name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream() = default;
    // All bytes were fed.
    virtual void Complete() = 0;
    virtual void Abort() = 0;
    virtual void Feed(const uint8_t* data, size_t length) = 0;
    virtual int GetKind() const = 0;
    virtual uint64_t GetTotalSize() const = 0;
    virtual uint64_t GetProcessedSize() const = 0;

    // Parses a directory starting at data and lists its entries through AddFile.
    bool ReadDirectory(const uint8_t* data, size_t length);
    // Rereads the directory from the first block; a quiet failure of a stream without error
    // leaves it without error (the directory may simply not be complete yet).
    bool ReadDirectoryFromBlocks(bool quiet);
    // With a non-zero expected CRC, checks the CRC-32 of the inner files' bytes.
    void VerifyCrc();

    std::string GetError() const;
    void SetError(const std::string& error);
    bool HasError() const;
    std::vector<WebFileEntry> GetFiles() const;
    // Copies an inner file's bytes; false when they are not all held.
    bool ReadFileBytes(const WebFileEntry& entry, std::vector<uint8_t>& bytes) const;

    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    // Entries of the memory block table (0 before the first data).
    size_t GetBlockCount() const;
    // The memory blocks as a plain table, for serialized files read straight from them. Meant
    // for a finished stream, whose blocks no longer change: the table stays valid as long as the
    // stream.
    uint8_t* const* GetBlockTable() const;

protected:
    // Appends the entry when it ends within the bytes held so far.
    void AddFileIfHeld(const std::string& name, uint32_t start, uint32_t end, uint64_t held);
    // Copies bytes into the blocks from offset on, allocating blocks as they are first reached.
    bool WriteToBlocks(uint64_t offset, const uint8_t* data, size_t length);
    // Where the byte at offset goes, its block allocated when first reached; room is lowered to
    // what is left of that block. Null when the block is out of the table or cannot be had.
    uint8_t* GetWritableBlockAt(uint64_t offset, size_t& room);
    void AllocateBlockTable(uint64_t size);

    mutable std::recursive_mutex m_Lock;
    std::vector<WebFileEntry> m_Files;
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
    bool m_LzmaHeaderParsed = false;
    WebFileBlocks m_Blocks;
    mutable std::vector<uint8_t*> m_BlockTable;
};
