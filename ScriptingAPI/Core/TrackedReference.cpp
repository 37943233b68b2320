#include "ScriptingAPI/Core/TrackedReference.h"

#include "Kits/Lintra/LintraCast.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TrackedReference, "KestoEngine.dll", "KestoEngine", "TrackedReference", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_METHOD(op_Equality, lintra::kMethodPublic)
    LINTRA_METHOD(op_Inequality, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTrackedReferenceClasses()
{
}

bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
{
    const intptr_t left = x != nullptr ? x->m_Ptr : 0;
    const intptr_t right = y != nullptr ? y->m_Ptr : 0;
    if (x == nullptr && y == nullptr)
        return true;
    return left == right;
}

bool TrackedReference::op_Inequality(TrackedReference* x, TrackedReference* y)
{
    return !op_Equality(x, y);
}

bool TrackedReference::Equals(lintra::Object* o)
{
    return op_Equality(lintra::As<TrackedReference>(o), this);
}

int32_t TrackedReference::GetHashCode()
{
    return static_cast<int32_t>(m_Ptr);
}
} // namespace KestoEngine
