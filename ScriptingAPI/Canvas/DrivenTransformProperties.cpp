#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"

#include "ScriptingAPI/Canvas/RectTransform.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(DrivenRectTransformTracker, "KestoEngine.dll", "KestoEngine", "DrivenRectTransformTracker", lintra::kClassPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkDrivenTransformPropertiesClasses()
{
}

void DrivenRectTransformTracker::Add(Object*, RectTransform*, DrivenTransformProperties)
{
}

void DrivenRectTransformTracker::Clear()
{
}
} // namespace KestoEngine
