#include "Runtime/Objects/TaggedObjectRef.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
constexpr uintptr_t kUnresolvedBit = 1;
bool g_ReferenceClassChecks = true;
} // namespace

void SetReferenceClassChecks(bool enabled)
{
    g_ReferenceClassChecks = enabled;
}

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

Object* TaggedObjectRef::ResolveCheckingClass(int32_t expectedClassID)
{
    const int32_t instanceID = GetInstanceID();
    Object* object = DereferenceInstanceID(instanceID);
    if (object != nullptr && g_ReferenceClassChecks && !IsDerivedFromChecked(object->GetClassID(), expectedClassID))
    {
        const std::string message = FormatString(
            "The reference to %s expects a %s but finds a %s; it reads as null", DescribeObjectOrigin(instanceID).c_str(),
            ClassRegistry::GetClassName(expectedClassID), ClassRegistry::GetClassName(object->GetClassID()));
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, instanceID);
        object = nullptr;
    }
    m_Word = reinterpret_cast<uintptr_t>(object);
    return object;
}

int32_t TaggedObjectRef::GetInstanceID() const
{
    if (m_Word == 0)
        return 0;
    if ((m_Word & kUnresolvedBit) != 0)
        return static_cast<int32_t>(static_cast<uint32_t>(m_Word & ~kUnresolvedBit));
    return reinterpret_cast<const Object*>(m_Word)->GetInstanceID();
}
