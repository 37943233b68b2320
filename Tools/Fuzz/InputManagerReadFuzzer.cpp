// libFuzzer driver for the binary read of the input manager's axes from stored settings: any
// bytes must read without fault or a huge allocation, every button read must be a valid key
// code or 0, and whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
std::vector<uint8_t> Write(InputManager& input)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    input.VirtualTransferWrite(writer);
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

uint64_t Read(InputManager& input, const uint8_t* data, size_t size)
{
    // Small blocks so that values cross block ends.
    constexpr uint64_t kBlockSize = 64;
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize(((size + kBlockSize - 1) / kBlockSize) * kBlockSize + kBlockSize);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source, 0, size);
    input.VirtualTransferRead(reader);
    return reader.GetCache().End();
}

bool IsKeyCode(int32_t code)
{
    return code >= 0 && code < kKeyCodeCount;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BuildKeyNameTables();
    InputManager input(kMemManager, ObjectCreationMode::Default);
    Read(input, data, size);
    for (const InputAxis& axis : input.m_Axes)
    {
        if (!IsKeyCode(axis.positiveButton) || !IsKeyCode(axis.negativeButton) || !IsKeyCode(axis.altPositiveButton) ||
            !IsKeyCode(axis.altNegativeButton))
            __builtin_trap();
    }
    // The axes update and answer lookups whatever they hold.
    input.SetJoystickAxisValue(1, 0, 0.5f);
    input.UpdateAxes(0.1f);
    for (const InputAxis& axis : input.m_Axes)
        input.GetAxis(axis.m_Name);

    const std::vector<uint8_t> written = Write(input);
    InputManager again(kMemManager, ObjectCreationMode::Default);
    if (Read(again, written.data(), written.size()) != written.size() || Write(again) != written)
        __builtin_trap();
    return 0;
}
