#include "Game/Shell/MoreInfoPanelManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/StartManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(MoreInfoPanelManager, "Assembly-CSharp.dll", "", "MoreInfoPanelManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// The panel's corner half its own size up and left of its parent's centre (positions from the
// centre, y up), which centres it on the screen under "UI Root".
void Centre(dfPanel* panel)
{
    panel->set_Position(
        KestoEngine::Vector3(-panel->get_Width() * 0.5f, panel->get_Height() * 0.5f, 0.0f));
}
} // namespace

void MoreInfoPanelManager::open()
{
    if (infoPagePrefab == nullptr)
    {
        GameError("[MoreInfoPanelManager] No infoPagePrefab to open");
        return;
    }
    auto* page = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(infoPagePrefab));
    setRoot(page);
    if (page == nullptr)
        return;
    // From the world's origin, then centred: placed the other way round, the origin would undo it.
    page->get_transform()->set_position(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
    if (dfPanel* panel = page->GetComponent<dfPanel>())
        Centre(panel);
    StartManager::TranslateInfoPage(page);
}

void MoreInfoPanelManager::Update()
{
    if (dfPanel* panel = GetComponent<dfPanel>())
        Centre(panel);
}

void MoreInfoPanelManager::close()
{
    KestoEngine::Object::Destroy(get_gameObject());
}

void MoreInfoPanelManager::setRoot(KestoEngine::GameObject* go)
{
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root"));
    if (go != nullptr && root != nullptr)
        go->get_transform()->set_parent(root->get_transform());
}
} // namespace Game
