#include "Kits/Host/HostURLResponse.h"

#include "Kits/Host/HostURLLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void HostURLHeaderBlock::AddLine(const char* line, size_t size)
{
    if (size >= 5 && std::memcmp(line, "HTTP/", 5) == 0)
    {
        m_Text.clear();
        return;
    }
    std::string name, value;
    if (HostURLParseHeaderLine(line, size, name, value))
        m_Text += name + ": " + value + "\n";
}

HostURLResponseBody::~HostURLResponseBody()
{
    std::free(m_Data);
}

const char* HostURLResponseBody::Append(const char* bytes, size_t size, uint64_t announcedLength)
{
    if (size > m_MaximumSize - m_Length)
        return "The response is larger than allowed";
    if (size > m_Capacity - m_Length)
    {
        size_t wanted = m_Capacity;
        if (wanted == 0)
            wanted = announcedLength == 0
                         ? kReserveWithoutLength
                         : static_cast<size_t>(std::min<uint64_t>(announcedLength, kMaximumUpFrontReserve));
        while (wanted < m_Length + size)
            wanted = wanted > SIZE_MAX / 2 ? SIZE_MAX : wanted * 2;
        void* grown = std::realloc(m_Data, wanted);
        if (grown == nullptr)
            return "Out of memory while receiving the response";
        m_Data = static_cast<uint8_t*>(grown);
        m_Capacity = wanted;
    }
    if (size != 0)
        std::memcpy(m_Data + m_Length, bytes, size);
    m_Length += size;
    return nullptr;
}
