#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>
#include <limits>

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Path(path)
{
    if (streamed)
        return;
    const int64_t length = FileLength(path);
    // Offsets into an image are 32-bit, and the file layer reads with 32-bit sizes.
    const int64_t size = length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : length;
    m_Size = static_cast<uint32_t>(size > 0 ? size : 0);
    // Never null for a loaded image, even an empty one, so that null means "not loaded".
    m_Data = static_cast<uint8_t*>(MemoryAllocate(m_Size > 0 ? m_Size : 1, 16, kMemResource, kAllocateOptionNone, "", __LINE__));
    int64_t got = 0;
    StdioFile file;
    if (m_Size > 0 && file.Open(path, FileOpenMode::Read, kFileOpenSilent))
    {
        got = file.Read(0, m_Data, static_cast<int32_t>(m_Size));
        file.Close();
    }
    if (got < 0)
        got = 0;
    if (static_cast<uint64_t>(got) < m_Size || length > size)
    {
        ReportLogMessage("Resource image couldn't be loaded completely", 0, "", __LINE__, kLogModeError, 0);
        // Whatever could not be read reads as zeros rather than stale heap bytes.
        std::memset(m_Data + got, 0, m_Size - static_cast<uint64_t>(got));
    }
}

ResourceImage::ResourceImage(const std::string& path, const uint8_t* bytes, uint32_t size) : m_Size(size), m_Path(path)
{
    m_Data = static_cast<uint8_t*>(MemoryAllocate(size > 0 ? size : 1, 16, kMemResource, kAllocateOptionNone, "", __LINE__));
    if (size > 0)
        std::memcpy(m_Data, bytes, size);
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        MemoryFree(m_Data, kMemResource);
}
