#pragma once

// What a URL connection assembles from the bytes a server sends: the header block of the final
// response and the growing body. Both see outside data only, so they are kept apart from the
// transfer machinery and fuzzed on their own.

#include <cstddef>
#include <cstdint>
#include <string>

// The headers of the response being received, as "Name: value\n" lines. A status line starts a
// new block: redirects and authentication challenges come before the final response.
class HostURLHeaderBlock
{
public:
    void AddLine(const char* line, size_t size);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// The body, grown as bytes arrive, never past its maximum size. The first growth sets aside the
// announced length, at most kMaximumUpFrontReserve: an announcement is only a claim.
class HostURLResponseBody
{
public:
    static constexpr size_t kMaximumUpFrontReserve = 16u * 1024u * 1024u;
    static constexpr size_t kReserveWithoutLength = 1024;

    explicit HostURLResponseBody(size_t maximumSize = SIZE_MAX) : m_MaximumSize(maximumSize) {}
    ~HostURLResponseBody();
    HostURLResponseBody(const HostURLResponseBody&) = delete;
    HostURLResponseBody& operator=(const HostURLResponseBody&) = delete;

    void SetMaximumSize(size_t maximumSize) { m_MaximumSize = maximumSize; }
    // Null when the bytes were appended, else why not (nothing is appended then).
    const char* Append(const char* bytes, size_t size, uint64_t announcedLength);

    const uint8_t* Data() const { return m_Data; }
    size_t Length() const { return m_Length; }
    size_t Capacity() const { return m_Capacity; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Length = 0;
    size_t m_Capacity = 0;
    size_t m_MaximumSize;
};
