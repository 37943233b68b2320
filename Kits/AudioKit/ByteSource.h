#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Where a sound's encoded bytes come from: memory, a window of a file, or the owner's file
// callbacks. A read may return fewer bytes than asked only at the end of the data or when the
// owner has no more yet.
namespace AudioKit
{
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Bytes read into `got`; kOK even for a short read at the end.
    virtual Result Read(void* buffer, size_t count, size_t* got) = 0;
    virtual Result Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    // The full size as far as it is known.
    virtual uint64_t Size() const = 0;
    // Every byte from the current position to the end, in kit memory of the given type.
    Result ReadAll(uint8_t*& bytes, size_t& size, MemoryType type);
    // Seeks as fseek does (SEEK_SET, SEEK_CUR or SEEK_END), for the decoders' library
    // callbacks; the new position, or -1 before the start or when the source refuses it.
    int64_t SeekFrom(int64_t offset, int whence);
};

// Bytes the caller keeps alive.
class MemoryByteSource final : public ByteSource
{
public:
    MemoryByteSource(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    Result Read(void* buffer, size_t count, size_t* got) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
};

// `length` bytes of a file from `offset` (0: to the end of the file).
class FileByteSource final : public ByteSource
{
public:
    ~FileByteSource() override;
    static Result Open(const std::string& path, uint64_t offset, uint64_t length, std::unique_ptr<ByteSource>& source);
    Result Read(void* buffer, size_t count, size_t* got) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Length; }

private:
    FileByteSource() = default;
    std::FILE* m_File = nullptr;
    uint64_t m_Offset = 0;
    uint64_t m_Length = 0;
    uint64_t m_Position = 0;
};

// Reads through the owner's four callbacks.
class CallbackByteSource final : public ByteSource
{
public:
    ~CallbackByteSource() override;
    static Result Open(const CreateSoundExInfo& info, const char* name, std::unique_ptr<ByteSource>& source);
    Result Read(void* buffer, size_t count, size_t* got) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    CallbackByteSource() = default;
    FileReadCallback m_Read = nullptr;
    FileSeekCallback m_Seek = nullptr;
    FileCloseCallback m_Close = nullptr;
    void* m_Handle = nullptr;
    void* m_UserData = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Position = 0;
};
} // namespace AudioKit
