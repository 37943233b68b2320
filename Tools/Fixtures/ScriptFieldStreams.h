#pragma once
// Writes the script fields of a managed instance into bytes and reads bytes into one, as a
// script component's own transfer does after its native fields.
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> WriteScriptFields(ScriptingObject instance, ScriptingClass klass,
                                              MonoScriptCache* cache = nullptr, uint32_t flags = 0)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(flags);
    writer.GetCache().InitWrite(memory);
    TransferScriptInstance(writer, instance, klass, cache);
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

struct ScriptFieldReadResult
{
    // The reader's error flag.
    bool failed = false;
    uint64_t position = 0;
};

// Reads in blocks of blockSize bytes, so that values cross block ends.
inline ScriptFieldReadResult ReadScriptFields(const std::vector<uint8_t>& bytes, ScriptingObject instance,
                                              ScriptingClass klass, MonoScriptCache* cache = nullptr,
                                              uint32_t flags = 0, uint64_t blockSize = 64)
{
    std::vector<uint8_t> copy(bytes);
    copy.resize(bytes.size() + blockSize);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < copy.size(); offset += blockSize)
        blocks.push_back(copy.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(bytes.size()), blockSize);
    BinaryReadTransfer reader(flags);
    reader.GetCache().InitRead(source, 0, bytes.size());
    TransferScriptInstance(reader, instance, klass, cache);
    ScriptFieldReadResult result;
    result.failed = reader.GetCache().IsOutOfBounds();
    result.position = reader.GetCache().End();
    return result;
}
