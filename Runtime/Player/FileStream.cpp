#include "Runtime/Player/FileStream.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Player/Crc32.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr char kCantReadDirectory[] = "Invalid Kesto Web File (Can't read Directory).";

bool ReadU32(const uint8_t*& position, const uint8_t* end, uint32_t& value)
{
    if (end - position < 4)
        return false;
    value = uint32_t(position[0]) << 24 | uint32_t(position[1]) << 16 | uint32_t(position[2]) << 8 |
            uint32_t(position[3]);
    position += 4;
    return true;
}

// Walks the held bytes of [start, end) block by block; false when a block is missing.
template <typename Visit>
bool VisitBlocks(const WebFileBlocks& blocks, uint64_t start, uint64_t end, Visit visit)
{
    while (start < end)
    {
        const uint64_t index = start / kWebFileBlockSize;
        if (index >= blocks.size() || blocks[index] == nullptr)
            return false;
        const uint32_t within = uint32_t(start % kWebFileBlockSize);
        const uint64_t count = std::min<uint64_t>(end - start, kWebFileBlockSize - within);
        visit(blocks[index].get() + within, size_t(count));
        start += count;
    }
    return true;
}
} // namespace

bool FileStream::ReadDirectory(const uint8_t* data, size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Files.clear();
    const uint8_t* position = data;
    const uint8_t* end = data + length;
    uint32_t count = 0;
    bool read = ReadU32(position, end, count);
    for (uint32_t i = 0; read && i < count; ++i)
    {
        const void* zero = std::memchr(position, 0, size_t(end - position));
        if (zero == nullptr)
        {
            read = false;
            break;
        }
        const std::string name(reinterpret_cast<const char*>(position), static_cast<const uint8_t*>(zero) - position);
        position = static_cast<const uint8_t*>(zero) + 1;
        uint32_t offset = 0;
        uint32_t size = 0;
        read = ReadU32(position, end, offset) && ReadU32(position, end, size);
        // An end beyond 32 bits would wrap to a range that reads the wrong bytes.
        const uint64_t fileEnd = uint64_t(offset) + size;
        read = read && fileEnd <= UINT32_MAX;
        if (read)
            AddFile(name, offset, uint32_t(fileEnd));
    }
    if (!read)
    {
        m_Files.clear();
        m_Error = kCantReadDirectory;
    }
    return read;
}

bool FileStream::ReadDirectoryFromBlocks(bool quiet)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Blocks.empty() || m_Blocks[0] == nullptr)
        return true;
    const bool hadError = !m_Error.empty();
    const uint64_t held = std::min<uint64_t>({GetProcessedSize(), GetTotalSize(), kWebFileBlockSize});
    const bool read = ReadDirectory(m_Blocks[0].get(), size_t(held));
    if (!read && quiet && !hadError)
        m_Error.clear();
    return read;
}

void FileStream::AddFileIfHeld(const std::string& name, uint32_t start, uint32_t end, uint64_t held)
{
    if (end <= held)
        m_Files.push_back(WebFileEntry{name, end, &m_Blocks, start});
}

void FileStream::VerifyCrc()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_ExpectedCrc == 0)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebFileEntry& entry : m_Files)
    {
        if (entry.blocks == nullptr || entry.start >= entry.end)
            continue;
        VisitBlocks(*entry.blocks, entry.start, entry.end,
                    [&crc](const uint8_t* bytes, size_t count) { crc = Crc32Update(crc, bytes, count); });
    }
    crc = ~crc;
    if (crc != m_ExpectedCrc)
        m_Error = FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                               m_ExpectedCrc, crc);
}

bool FileStream::ReadFileBytes(const WebFileEntry& entry, std::vector<uint8_t>& bytes) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    bytes.clear();
    if (entry.blocks == nullptr || entry.start > entry.end)
        return false;
    bytes.reserve(entry.end - entry.start);
    return VisitBlocks(*entry.blocks, entry.start, entry.end,
                       [&bytes](const uint8_t* data, size_t count) { bytes.insert(bytes.end(), data, data + count); });
}

void FileStream::AllocateBlockTable(uint64_t size)
{
    // Blocks themselves are allocated as data reaches them, so a size read from a damaged
    // container costs only the table.
    // Under the lock: the main thread rereads the directory from the first block meanwhile.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Blocks.empty())
        m_Blocks.resize(size_t(size / kWebFileBlockSize + 1));
}

uint8_t* FileStream::GetWritableBlockAt(uint64_t offset, size_t& room)
{
    const uint64_t index = offset / kWebFileBlockSize;
    if (index >= m_Blocks.size())
        return nullptr;
    if (m_Blocks[index] == nullptr)
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Blocks[index].reset(new (std::nothrow) uint8_t[kWebFileBlockSize]);
        if (m_Blocks[index] == nullptr)
        {
            ConsolePrintf("Could not allocate small decompress buffer block (size %d)\n", int(kWebFileBlockSize));
            SetError(FormatString("Could not allocate small decompress buffer block (size %d)", int(kWebFileBlockSize)));
            return nullptr;
        }
    }
    const uint32_t within = uint32_t(offset % kWebFileBlockSize);
    room = std::min<size_t>(room, kWebFileBlockSize - within);
    return m_Blocks[index].get() + within;
}

bool FileStream::WriteToBlocks(uint64_t offset, const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        size_t count = length;
        uint8_t* target = GetWritableBlockAt(offset, count);
        if (target == nullptr)
            return false;
        std::memcpy(target, data, count);
        data += count;
        offset += count;
        length -= count;
    }
    return true;
}

size_t FileStream::GetBlockCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Blocks.size();
}

uint8_t* const* FileStream::GetBlockTable() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_BlockTable.resize(m_Blocks.size());
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        m_BlockTable[i] = m_Blocks[i].get();
    return m_BlockTable.data();
}

std::string FileStream::GetError() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Error;
}

void FileStream::SetError(const std::string& error)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Error = error;
}

bool FileStream::HasError() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return !m_Error.empty();
}

std::vector<WebFileEntry> FileStream::GetFiles() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Files;
}
