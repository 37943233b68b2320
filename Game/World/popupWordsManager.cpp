#include "Game/World/popupWordsManager.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(popupWordsManager, "Assembly-CSharp.dll", "", "popupWordsManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void popupWordsManager::Start()
{
}

} // namespace Game
