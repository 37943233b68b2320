#include "Game/Analysis/AnalysisInfoPage.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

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
constexpr const char* kLinkButtonName = "Actual Button for link";

std::string Entry(const char* token)
{
    return GameUtf8(LocalisedText(token, GameText(token)));
}

template <class T>
T* Named(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(name));
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

System::Collections::IteratorBlock PlaceLinkButton()
{
    co_yield KestoEngine::WaitForSeconds::New(0.1f);
    dfRichTextLabel* body = Named<dfRichTextLabel>(kBodyName);
    dfButton* link = Named<dfButton>(kLinkButtonName);
    if (body == nullptr || link == nullptr)
        co_return;
    const KestoEngine::Vector3 at = link->get_RelativePosition();
    link->set_RelativePosition(KestoEngine::Vector3(
        at.x, body->get_RelativePosition().y + body->get_Height() - InfoManagerAnalysis::kLinkAboveBottom, at.z));
}
} // namespace

// The link's colour: the art's gold, which reads on the body's dark blue frame (pure red all but
// vanished there).
constexpr const char* kLinkColour = "#f6c94c";

std::string AnalysisInfoBody(const std::string& address)
{
    const size_t scheme = address.find("://");
    const std::string shown = scheme == std::string::npos ? address : address.substr(scheme + 3);
    return "<p>" + Entry("INFOtwentyfive") + "</p>" + "<p><b>" + Entry("INFOtwentysix") + "</b><br><br>" +
           Entry("INFOtwentyseven") + "</p>" + "<p><b>" + Entry("INFOtwentyeight") + "</b><br><br>" +
           Entry("INFOtwentynine") + "</p>" + "<p>" + Entry("INFOthirtyseven") +
           "<p><a href=\xE2\x80\x9C" + address + "\xE2\x80\x9D color=" + kLinkColour + ">" + shown + "</a><br><br></p>" +
           "<p><br><br><br><br><br><br></p>";
}

void InfoManagerAnalysis::Start()
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || !game->LOCALISATION_ENABLED)
        return;
    if (dfLabel* title = Named<dfLabel>("Title_GameInfo"))
        title->set_Text(GameText(Entry("INFOtwentyfour")));
    if (dfButton* back = Named<dfButton>("btnBack"))
        back->set_Text(GameText(Entry("ANALYSISthirtyfive")));
    if (dfRichTextLabel* body = Named<dfRichTextLabel>(kBodyName))
        body->set_Text(GameText(AnalysisInfoBody(GameUtf8(game->infoURL))));
    StartCoroutine(LateUpdateGILinkButton());
}

System::Collections::IEnumerator* InfoManagerAnalysis::LateUpdateGILinkButton()
{
    return PlaceLinkButton();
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
