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

void CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    AllocateBlockTable(GetTotalSize());
    WriteToBlocks(GetProcessedSize(), GetOutputBuffer(), count);
}
