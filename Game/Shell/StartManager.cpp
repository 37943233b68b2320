#include "Game/Shell/StartManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(StartManager, "Assembly-CSharp.dll", "", "StartManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)

LINTRA_END()
// clang-format on

void StartManager::SlideCounterUpdate()
{
}
} // namespace Game
