#pragma once
// Runs the relocatable constant's binary transfers over flat bytes, and small views of them.
#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> WriteConstantBytes(kinetra::ClipMuscleConstant& constant, kinetra::memory::Allocator& allocator)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    kinetra::TransferClipMuscleConstant(writer, constant, allocator, "m_MuscleClip");
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

// Answers where reading ended.
inline uint64_t ReadConstantBytes(kinetra::ClipMuscleConstant& constant, kinetra::memory::Allocator& allocator,
                                  std::vector<uint8_t> bytes)
{
    const uint64_t size = bytes.size();
    bytes.resize((size + 4) & ~uint64_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(cacher, 0, size);
    kinetra::TransferClipMuscleConstant(reader, constant, allocator, "m_MuscleClip");
    return reader.GetCache().End();
}

template <class T>
T ValueAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T>
void PutValue(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Any value through the binary transfers, as a field of an object would go.
template <class T>
std::vector<uint8_t> WriteValueBytes(T& value)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    writer.Transfer(value, "value");
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

template <class T>
uint64_t ReadValueBytes(T& value, std::vector<uint8_t> bytes)
{
    const uint64_t size = bytes.size();
    bytes.resize((size + 4) & ~uint64_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(cacher, 0, size);
    reader.Transfer(value, "value");
    return reader.GetCache().End();
}
