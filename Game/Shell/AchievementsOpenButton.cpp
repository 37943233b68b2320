#include "Game/Shell/AchievementsOpenButton.h"

#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AchievementsOpenButton, "Assembly-CSharp.dll", "", "AchievementsOpenButton", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AchievementsOpenButton::click()
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(AchievementsManager::kObjectName));
    AchievementsManager* manager = object != nullptr ? object->GetComponent<AchievementsManager>() : nullptr;
    if (manager == nullptr)
        return;
    manager->AchievementButtonClicked();
    manager->setPopupText();
}
} // namespace Game
