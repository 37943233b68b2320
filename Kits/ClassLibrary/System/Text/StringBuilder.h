#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

// System.Text.StringBuilder: UTF-16 units in a managed char array that doubles when full.
namespace System::Text
{
struct StringBuilder : Object
{
    LINTRA_OBJECT(StringBuilder, Object)
    lintra::ArrayOf<char16_t>* m_ChunkChars;
    int32_t m_Length;

    static StringBuilder* New(int32_t capacity = 16);
    int32_t get_Length() { return m_Length; }
    StringBuilder* Append(String* value); // null appends nothing
    StringBuilder* Append(char16_t value);
    StringBuilder* Append(Object* value); // its ToString(), or nothing for null
    String* ToString() override;
};
} // namespace System::Text
