#pragma once

#include <cstddef>
#include <string_view>

// A temporary UTF-16 copy of UTF-8 text (memory label "UTF16String"), freed when it goes out of
// scope. Bytes that are not UTF-8 become U+FFFD, so any text converts.
class TempUTF16String
{
public:
    explicit TempUTF16String(std::string_view text);
    ~TempUTF16String();
    TempUTF16String(const TempUTF16String&) = delete;
    TempUTF16String& operator=(const TempUTF16String&) = delete;

    const char16_t* Data() const { return m_Units; }
    int Length() const { return m_Length; }

private:
    char16_t* m_Units = nullptr;
    int m_Length = 0;
};
