#include "Kits/Lintra/LintraObject.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraNumberFormat.h"

#include <cstring>
#include <string>

namespace lintra
{
String* Object::ToString()
{
    std::string text;
    if (!FormatBoxedPrimitive(this, {}, text))
        text = ClassFullName(klass);
    return NewStringUTF8(text.c_str(), text.size());
}

bool Object::Equals(Object* other)
{
    if (other == this)
        return true;
    if (other == nullptr || klass == nullptr || !klass->valueType || other->klass != klass)
        return false;
    const size_t size = static_cast<size_t>(klass->instanceSize) - sizeof(Object);
    return std::memcmp(reinterpret_cast<const char*>(this) + sizeof(Object),
                       reinterpret_cast<const char*>(other) + sizeof(Object), size) == 0;
}

int32_t Object::GetHashCode()
{
    if (klass != nullptr && klass->valueType)
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(this) + sizeof(Object);
        const size_t size = static_cast<size_t>(klass->instanceSize) - sizeof(Object);
        if (size == sizeof(int32_t))
        {
            int32_t value;
            std::memcpy(&value, bytes, sizeof(value));
            return value;
        }
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(this);
    return static_cast<int32_t>((address >> 4) ^ (address >> 36));
}

bool String::Equals(Object* other)
{
    if (other == this)
        return true;
    if (other == nullptr || other->klass != klass)
        return false;
    const String* that = static_cast<const String*>(other);
    return that->length == length && std::memcmp(that->Chars(), Chars(), static_cast<size_t>(length) * 2) == 0;
}

int32_t String::GetHashCode()
{
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < length; ++i)
        hash = (hash ^ Chars()[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

Type* Object::GetType()
{
    return ClassGetTypeObject(klass);
}
} // namespace lintra
