#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Component, "KestoEngine.dll", "KestoEngine", "Component", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(Behaviour, "KestoEngine.dll", "KestoEngine", "Behaviour", Component, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(MonoBehaviour, "KestoEngine.dll", "KestoEngine", "MonoBehaviour", Behaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(ScriptableObject, "KestoEngine.dll", "KestoEngine", "ScriptableObject", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkEngineObjectClasses()
{
}

void Component::ctor()
{
}

void Behaviour::ctor()
{
}

void MonoBehaviour::ctor()
{
}

void ScriptableObject::ctor()
{
}
} // namespace KestoEngine
