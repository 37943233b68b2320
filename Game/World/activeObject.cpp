#include "Game/World/activeObject.h"

#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(activeObject, "Assembly-CSharp.dll", "", "activeObject", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void activeObject::Start()
{
    animator = GetComponent<KestoEngine::Animator>();
}
} // namespace Game
