#include "Kits/AudioKit/ByteSource.h"

#include "Kits/AudioKit/KitMemory.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
int64_t ByteSource::SeekFrom(int64_t offset, int whence)
{
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<int64_t>(Tell());
    else if (whence == SEEK_END)
        target += static_cast<int64_t>(Size());
    if (target < 0 || Seek(static_cast<uint64_t>(target)) != kOK)
        return -1;
    return target;
}

Result ByteSource::ReadAll(uint8_t*& bytes, size_t& size, MemoryType type)
{
    KitBuffer<uint8_t> all(type);
    uint8_t chunk[16384];
    for (;;)
    {
        size_t got = 0;
        if (const Result result = Read(chunk, sizeof(chunk), &got); result != kOK)
            return result;
        if (got == 0)
            break;
        if (!all.Append(chunk, got))
            return kErrMemory;
    }
    size = all.size();
    bytes = static_cast<uint8_t*>(KitAllocate(size == 0 ? 1 : size, type));
    if (bytes == nullptr)
        return kErrMemory;
    if (size != 0)
        std::memcpy(bytes, all.data(), size);
    return kOK;
}

Result MemoryByteSource::Read(void* buffer, size_t count, size_t* got)
{
    const size_t n = std::min(count, m_Size - m_Position);
    if (n != 0)
        std::memcpy(buffer, m_Bytes + m_Position, n);
    m_Position += n;
    *got = n;
    return kOK;
}

Result MemoryByteSource::Seek(uint64_t position)
{
    if (position > m_Size)
        return kErrFileCouldNotSeek;
    m_Position = static_cast<size_t>(position);
    return kOK;
}

FileByteSource::~FileByteSource()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

Result FileByteSource::Open(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return kErrFileNotFound;
    std::unique_ptr<FileByteSource> opened(new FileByteSource());
    opened->m_File = file;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return kErrFileBad;
    const long end = std::ftell(file);
    if (end < 0 || offset > static_cast<uint64_t>(end))
        return kErrFileBad;
    const uint64_t available = static_cast<uint64_t>(end) - offset;
    opened->m_Offset = offset;
    opened->m_Length = length == 0 ? available : std::min<uint64_t>(length, available);
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return kErrFileBad;
    source = std::move(opened);
    return kOK;
}

Result FileByteSource::Read(void* buffer, size_t count, size_t* got)
{
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_Length - m_Position));
    const size_t read = n == 0 ? 0 : std::fread(buffer, 1, n, m_File);
    m_Position += read;
    *got = read;
    return read == n || std::feof(m_File) ? kOK : kErrFileBad;
}

Result FileByteSource::Seek(uint64_t position)
{
    if (position > m_Length || std::fseek(m_File, static_cast<long>(m_Offset + position), SEEK_SET) != 0)
        return kErrFileCouldNotSeek;
    m_Position = position;
    return kOK;
}

CallbackByteSource::~CallbackByteSource()
{
    if (m_Close != nullptr)
        m_Close(m_Handle, m_UserData);
}

Result CallbackByteSource::Open(const CreateSoundExInfo& info, const char* name, std::unique_ptr<ByteSource>& source)
{
    if (info.useropen == nullptr || info.userread == nullptr)
        return kErrInvalidParam;
    unsigned size = 0;
    void* handle = nullptr;
    void* userData = info.userdata;
    if (const Result result = info.useropen(name, 0, &size, &handle, &userData); result != kOK)
        return result;
    std::unique_ptr<CallbackByteSource> opened(new CallbackByteSource());
    opened->m_Read = info.userread;
    opened->m_Seek = info.userseek;
    opened->m_Close = info.userclose;
    opened->m_Handle = handle;
    opened->m_UserData = userData;
    opened->m_Size = size;
    source = std::move(opened);
    return kOK;
}

Result CallbackByteSource::Read(void* buffer, size_t count, size_t* got)
{
    *got = 0;
    unsigned read = 0;
    const unsigned asked = static_cast<unsigned>(std::min<size_t>(count, 0x7fffffff));
    const Result result = m_Read(m_Handle, buffer, asked, &read, m_UserData);
    if (result != kOK && result != kErrFileEOF)
        return result;
    read = std::min(read, asked);
    m_Position += read;
    *got = read;
    return kOK;
}

Result CallbackByteSource::Seek(uint64_t position)
{
    if (m_Seek == nullptr || position > 0xffffffffu)
        return kErrFileCouldNotSeek;
    if (const Result result = m_Seek(m_Handle, static_cast<unsigned>(position), m_UserData); result != kOK)
        return result;
    m_Position = position;
    return kOK;
}
} // namespace AudioKit
