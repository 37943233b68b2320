#include "Game/World/PotionTapped.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionTapped, "Assembly-CSharp.dll", "", "PotionTapped", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void PotionTapped::Start()
{
    if (KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText("World Manager")))
        worldManager = object->GetComponent<WorldManager>();
}

void PotionTapped::tapped()
{
    if (worldManager == nullptr)
        return;
    // The potion's index is the name's second word.
    const std::string name = GameUtf8(get_gameObject()->get_name());
    const size_t blank = name.find(' ');
    const std::string word = blank == std::string::npos ? "" : name.substr(blank + 1, name.find(' ', blank + 1) - blank - 1);
    worldManager->PotionTapped(GameText(word));
}

void PotionTapped::OnClick(dfControl*, dfMouseEventArgs*)
{
    tapped();
}
} // namespace Game
