#pragma once

#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.Object: the managed wrapper of every engine object. Its first field links the
// wrapper to its native object; the native side reads it at fixed offsets (instanceID at 16,
// cachedPtr at 24 of the object), so it must stay the first field.
namespace KestoEngine
{
struct KestoRuntimeReferenceData
{
    int32_t instanceID; // the native object's instance ID; kept after the native object dies
    intptr_t cachedPtr; // the native object, or 0 once it is destroyed or not yet connected
};

struct Object : lintra::Object
{
    LINTRA_OBJECT(Object, lintra::Object)
    KestoRuntimeReferenceData m_KestoRuntimeReferenceData;

    void ctor();
    int32_t GetInstanceID();
};

// Offsets of the reference data in a wrapper object (the 16-byte header first).
constexpr size_t kObjectInstanceIDOffset = 16;
constexpr size_t kObjectCachedPtrOffset = 24;

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkObjectClasses();
} // namespace KestoEngine
