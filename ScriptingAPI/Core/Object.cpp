#include "ScriptingAPI/Core/Object.h"

#include <cstddef>

namespace KestoEngine
{
static_assert(offsetof(KestoRuntimeReferenceData, instanceID) == kObjectInstanceIDOffset - 16);
static_assert(offsetof(KestoRuntimeReferenceData, cachedPtr) == kObjectCachedPtrOffset - 16);

// clang-format off
LINTRA_STRUCT(KestoRuntimeReferenceData, "KestoEngine.dll", "KestoEngine", "KestoRuntimeReferenceData", lintra::kClassPublic)
    LINTRA_FIELD(instanceID, lintra::kFieldPublic)
    LINTRA_FIELD(cachedPtr, lintra::kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(Object, "KestoEngine.dll", "KestoEngine", "Object", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_KestoRuntimeReferenceData, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(GetInstanceID, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkObjectClasses()
{
}

void Object::ctor()
{
}

int32_t Object::GetInstanceID()
{
    return m_KestoRuntimeReferenceData.instanceID;
}
} // namespace KestoEngine
