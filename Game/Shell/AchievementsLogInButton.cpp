#include "Game/Shell/AchievementsLogInButton.h"

#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AchievementsLogInButton, "Assembly-CSharp.dll", "", "AchievementsLogInButton", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AchievementsLogInButton::click()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(AchievementsManager::kObjectName));
    if (object != nullptr && object->GetComponent<AchievementsManager>() != nullptr)
        AchievementsManager::logInToAchievements();
}
} // namespace Game
