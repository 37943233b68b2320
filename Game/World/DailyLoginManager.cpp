#include "Game/World/DailyLoginManager.h"

#include "Game/Shell/GameManager.h"
#include "Kits/Lintra/LintraStackTrace.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(DailyLoginManager, "Assembly-CSharp.dll", "", "DailyLoginManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void DailyLoginManager::HandleScreenOkayClick()
{
    LINTRA_FRAME_AT(&DailyLoginManager::HandleScreenOkayClick, "DailyLoginManager.cs", 1);
    if (GameManager::instance != nullptr)
        GameManager::instance->CheckDailyPotionsExternal();
}
} // namespace Game
