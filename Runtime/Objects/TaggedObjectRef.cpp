#include "Runtime/Objects/TaggedObjectRef.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
constexpr uintptr_t kUnresolvedBit = 1;
} // namespace

void TaggedObjectRef::SetInstanceID(int32_t instanceID)
{
    // The ID's 32 bits sit in the low half of the word, so the word never looks like a
    // pointer into the upper address space.
    m_Word = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<uint32_t>(instanceID)) | kUnresolvedBit);
}

Object* TaggedObjectRef::Resolve()
{
    if ((m_Word & kUnresolvedBit) != 0)
        m_Word = reinterpret_cast<uintptr_t>(DereferenceInstanceID(GetInstanceID()));
    return reinterpret_cast<Object*>(m_Word);
}

int32_t TaggedObjectRef::GetInstanceID() const
{
    if (m_Word == 0)
        return 0;
    if ((m_Word & kUnresolvedBit) != 0)
        return static_cast<int32_t>(static_cast<uint32_t>(m_Word & ~kUnresolvedBit));
    return reinterpret_cast<const Object*>(m_Word)->GetInstanceID();
}
