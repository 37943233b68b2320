#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.TrackedReference: the base of handles to engine-side data that are not engine
// objects (animation states and the like). The engine sets m_Ptr; equality compares it.
namespace KestoEngine
{
struct TrackedReference : lintra::Object
{
    LINTRA_OBJECT(TrackedReference, lintra::Object)
    intptr_t m_Ptr;

    // A null reference counts as a handle with a null pointer.
    static bool op_Equality(TrackedReference* x, TrackedReference* y);
    static bool op_Inequality(TrackedReference* x, TrackedReference* y);
    bool Equals(lintra::Object* o) override;
    // The low 32 bits of the pointer.
    int32_t GetHashCode() override;
};

void LinkTrackedReferenceClasses();
} // namespace KestoEngine
