#include "Runtime/Player/UncompressedFileStream.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // Dropped bytes are counted but not held.
    AddFileIfHeld(name, start, end, std::min(GetProcessedSize(), m_ExpectedSize));
}

void UncompressedFileStream::Complete()
{
    ReadDirectoryFromBlocks(false);
    if (!HasError())
        VerifyCrc();
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    AllocateBlockTable(m_ExpectedSize);
    const uint64_t from = GetProcessedSize();
    const uint64_t received = from + length;
    // Too many bytes fail the download's length check later; they are not kept.
    if (received > m_ExpectedSize)
    {
        m_Received.store(received, std::memory_order_release);
        ReportLogMessage(FormatString("Processing more than expected, %d < %d", int(received), int(m_ExpectedSize)).c_str(),
                         0, __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    WriteToBlocks(from, data, length);
    m_Received.store(received, std::memory_order_release);
}
