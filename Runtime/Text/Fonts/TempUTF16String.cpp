#include "Runtime/Text/Fonts/TempUTF16String.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <climits>

TempUTF16String::TempUTF16String(std::string_view text)
{
    // One unit a byte is always room enough; texts past INT_MAX bytes are cut there.
    const int byteCount = text.size() > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(text.size());
    m_Units = static_cast<char16_t*>(MemoryAllocate(static_cast<size_t>(byteCount + 1) * sizeof(char16_t),
                                                    alignof(char16_t), kMemUTF16String, 0, __FILE__, __LINE__));
    if (m_Units == nullptr)
        return;
    m_Length = ConvertUTF8ToUTF16(text.data(), byteCount, m_Units);
    m_Units[m_Length] = 0;
}

TempUTF16String::~TempUTF16String()
{
    if (m_Units != nullptr)
        MemoryFree(m_Units, kMemUTF16String);
}
