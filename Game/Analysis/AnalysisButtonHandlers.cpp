#include "Game/Analysis/AnalysisButtonHandlers.h"

#include "Game/Analysis/AnalysisTutorial.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AnalysisBackButtonHandler, "Assembly-CSharp.dll", "", "AnalysisBackButtonHandler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnHelpEvents, "Assembly-CSharp.dll", "", "btnHelpEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnOkayEvents, "Assembly-CSharp.dll", "", "btnOkayEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(spriteSlideImageEvents, "Assembly-CSharp.dll", "", "spriteSlideImageEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(textureSlideZoomedOutEvents, "Assembly-CSharp.dll", "", "textureSlideZoomedOutEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnalyseAnotherEvents, "Assembly-CSharp.dll", "", "btnAnalyseAnotherEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnalyseAgainEvents, "Assembly-CSharp.dll", "", "btnAnalyseAgainEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnAnalyseAnother2Events, "Assembly-CSharp.dll", "", "btnAnalyseAnother2Events", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnGotoWorldEvents, "Assembly-CSharp.dll", "", "btnGotoWorldEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnGotoWorldEvents2, "Assembly-CSharp.dll", "", "btnGotoWorldEvents2", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnPlayReversiEvents, "Assembly-CSharp.dll", "", "btnPlayReversiEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnErrorPlayReversiEvents, "Assembly-CSharp.dll", "", "btnErrorPlayReversiEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(btnNextEvents, "Assembly-CSharp.dll", "", "btnNextEvents", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AnalysisBackButtonHandler::Start()
{
    dfb = GetComponent<dfButton>();
    firstpanel = KestoEngine::GameObject::Find(GameText("panelHowMany2"));
    firstdfp = firstpanel != nullptr ? firstpanel->GetComponent<dfPanel>() : nullptr;
}

void AnalysisBackButtonHandler::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->GoBackOneScreen();
}

void btnHelpEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->OpenHelp();
}

void btnOkayEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->CloseHelp();
}

void spriteSlideImageEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->ShowZoomedSlide();
}

void textureSlideZoomedOutEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->HideZoomedSlide();
}

void btnAnalyseAnotherEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->AnalyseAnother();
}

void btnAnalyseAgainEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->AnalyseAgain();
}

void btnAnalyseAnother2Events::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->AnalyseAgain2();
}

void btnGotoWorldEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->GotoWorld();
}

void btnGotoWorldEvents2::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->GotoWorld();
}

void btnPlayReversiEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->OnOooopsError();
}

void btnErrorPlayReversiEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisUI::instance != nullptr)
        AnalysisUI::instance->OnOooopsError();
}

void btnNextEvents::OnClick(dfControl*, dfMouseEventArgs*)
{
    if (AnalysisTutorial::instance != nullptr)
        AnalysisTutorial::instance->DoNext();
}

} // namespace Game
