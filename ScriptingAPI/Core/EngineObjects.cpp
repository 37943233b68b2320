#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Component, "KestoEngine.dll", "KestoEngine", "Component", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkEngineObjectClasses()
{
}

void Component::ctor()
{
}
} // namespace KestoEngine
