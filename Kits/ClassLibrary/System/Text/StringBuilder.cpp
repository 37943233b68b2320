#include "Kits/ClassLibrary/System/Text/StringBuilder.h"

#include "Kits/Lintra/LintraHeap.h"

#include <algorithm>
#include <cstring>

namespace System::Text
{
// clang-format off
LINTRA_CLASS(StringBuilder, lintra::kCorlibName, "System.Text", "StringBuilder", Object, lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
    LINTRA_FIELD(m_ChunkChars, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Length, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

namespace
{
void Reserve(StringBuilder* builder, int32_t extra)
{
    const int32_t needed = builder->m_Length + extra;
    if (needed <= builder->m_ChunkChars->Length())
        return;
    auto* grown = lintra::NewArrayOf<char16_t>(lintra::ClassOf<char16_t>(), std::max(needed, builder->m_ChunkChars->Length() * 2));
    std::memcpy(grown->Elements(), builder->m_ChunkChars->Elements(), static_cast<size_t>(builder->m_Length) * 2);
    builder->m_ChunkChars = grown;
}
} // namespace

StringBuilder* StringBuilder::New(int32_t capacity)
{
    if (capacity < 0)
        RaiseArgumentOutOfRange("capacity", "Capacity must be positive.");
    StringBuilder* builder = lintra::New<StringBuilder>(&lintra::ClassStorage<StringBuilder>());
    builder->m_ChunkChars = lintra::NewArrayOf<char16_t>(lintra::ClassOf<char16_t>(), std::max(capacity, 1));
    return builder;
}

StringBuilder* StringBuilder::Append(String* value)
{
    if (value == nullptr || value->length == 0)
        return this;
    Reserve(this, value->length);
    std::memcpy(m_ChunkChars->Elements() + m_Length, value->Chars(), static_cast<size_t>(value->length) * 2);
    m_Length += value->length;
    return this;
}

StringBuilder* StringBuilder::Append(char16_t value)
{
    Reserve(this, 1);
    m_ChunkChars->Elements()[m_Length++] = value;
    return this;
}

StringBuilder* StringBuilder::Append(Object* value)
{
    return value != nullptr ? Append(value->ToString()) : this;
}

String* StringBuilder::ToString()
{
    return lintra::NewString(m_ChunkChars->Elements(), m_Length);
}
} // namespace System::Text
