#include "Game/Shell/FBManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(FBManager, "Assembly-CSharp.dll", "", "FBManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

FBManager* FBManager::instance = nullptr;

} // namespace Game
