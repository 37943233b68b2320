#include "Game/Analysis/AnalysisInfoPage.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/InfoRichText.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(InfoManagerAnalysis, "Assembly-CSharp.dll", "", "InfoManagerAnalysis", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(ExitAnalysisInfoScene, "Assembly-CSharp.dll", "", "ExitAnalysisInfoScene", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FinishAnalysis, "Assembly-CSharp.dll", "", "FinishAnalysis", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(MicroscopeButtonPosition, "Assembly-CSharp.dll", "", "MicroscopeButtonPosition", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kBodyName = "Text (Rich Text)";
} // namespace

void InfoManagerAnalysis::Start()
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || !game->LOCALISATION_ENABLED)
        return;
    if (dfLabel* title = NamedComponent<dfLabel>("Title_GameInfo"))
        title->set_Text(GameText(LocalisedEntry("INFOtwentyfour")));
    if (dfButton* back = NamedComponent<dfButton>("btnBack"))
        back->set_Text(GameText(LocalisedEntry("ANALYSISthirtyfive")));
    if (dfRichTextLabel* body = NamedComponent<dfRichTextLabel>(kBodyName))
        body->set_Text(GameText(GameInfoRichText(GameUtf8(game->infoURL))));
    StartCoroutine(LateUpdateGILinkButton());
}

System::Collections::IEnumerator* InfoManagerAnalysis::LateUpdateGILinkButton()
{
    return PlaceLinkButtonLater(kGameInfoLinkAboveBottom, "InfoManagerAnalysis");
}

void ExitAnalysisInfoScene::ExitScene()
{
    if (GameManager::instance->DirectlyGoneIntoSlideAnalysisFromWorld)
        GameManager::instance->GoToWorldScene();
    else
        GameManager::instance->GoToReversiScene();
}

void FinishAnalysis::Start()
{
    gameManager = GameManager::instance;
}

void FinishAnalysis::GoToReversiScene()
{
    if (gameManager != nullptr)
        gameManager->GoToReversiScene();
}

void MicroscopeButtonPosition::Start()
{
    b_doneOnce = false;
    dfc_theElement = GetComponent<dfControl>();
}

void MicroscopeButtonPosition::Update()
{
    if (b_doneOnce || dfc_theElement == nullptr || !dfc_theElement->get_IsVisible())
        return;
    RepositionButton();
    b_doneOnce = true;
}

void MicroscopeButtonPosition::RepositionButton()
{
    const KestoEngine::Vector3 at = dfc_theElement->get_RelativePosition();
    dfc_theElement->set_RelativePosition(KestoEngine::Vector3(
        at.x, static_cast<float>(KestoEngine::Screen::get_height()) - (dfc_theElement->get_Height() + 50.0f), at.z));
}
} // namespace Game
