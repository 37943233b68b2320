#include "Runtime/Player/CompressedFileStreamMemory.h"

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    AddFileIfHeld(name, start, end, GetProcessedSize());
}

void CompressedFileStreamMemory::Complete()
{
    ReadDirectoryFromBlocks(false);
    if (!HasError())
        VerifyCrc();
    CompressedFileStream::Complete();
}

uint8_t* CompressedFileStreamMemory::GetDecodeTarget(size_t& room)
{
    AllocateBlockTable(GetTotalSize());
    uint8_t* block = GetWritableBlockAt(GetProcessedSize(), room);
    m_DecodedInPlace = block != nullptr;
    // A block that cannot be had has set the error; the bytes go to the output buffer and no
    // further.
    return block != nullptr ? block : CompressedFileStream::GetDecodeTarget(room);
}

void CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    if (m_DecodedInPlace || HasError())
        return;
    AllocateBlockTable(GetTotalSize());
    WriteToBlocks(GetProcessedSize(), GetOutputBuffer(), count);
}
