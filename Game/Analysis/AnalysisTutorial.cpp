#include "Game/Analysis/AnalysisTutorial.h"

#include "Game/Analysis/AnalysisControls.h"
#include "Game/Analysis/AnalysisLayout.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AnalysisTutorial, "Assembly-CSharp.dll", "", "AnalysisTutorial", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

AnalysisTutorial* AnalysisTutorial::instance = nullptr;

namespace
{
// The pages' words: the table's entries in the player's language when it is on, else English.
struct Page
{
    const char* token;
    const char* english;
};
constexpr Page kPages[] = {
    {"ANALYSISTUTone", "Before you can upgrade a Quib you have to check what they are made up of."},
    {"ANALYSISTUTtwo", "After you have done that you'll know which type of potion will give them a boost."},
    {"ANALYSISTUTthree", "We\xE2\x80\x99ll compare what you have seen in your Quib with other players, and if you match them "
                         "you earn yourself a bonus!"},
    {"ANALYSISTUTfour", "Psst! By matching these patterns you are helping to beat cancer sooner. But don\xE2\x80\x99t "
                        "worry, every image is checked many times, so just give your best answer."},
};

void Play(dfTweenPlayableBase* tween)
{
    if (tween != nullptr)
        tween->Play();
}

System::Collections::IteratorBlock LoadAnalysisAfter(float seconds)
{
    co_yield KestoEngine::WaitForSeconds::New(seconds);
    KestoEngine::Application::LoadLevel(GameText("Analysis"));
}
} // namespace

void AnalysisTutorial::Awake()
{
    get_transform()->set_parent(nullptr);
    instance = this;
    tut_index = -1;
}

void AnalysisTutorial::Start()
{
    tut_text = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kPageCount);
    for (int32_t i = 0; i < 4; ++i)
        tut_text->At(i) = LocalisedText(kPages[i].token, kPages[i].english);
    tut_index = -1;
    Show(lblTutorialText, true);
    SetText(lblLoadingText, LocalisedText("ANALYSISTUTloading", "Loading"));
    if (btnNext != nullptr)
        btnNext->set_Text(LocalisedText("ANALYSISTUTnext", btnNext->get_Text()));
    screenWidth = KestoEngine::Screen::get_width();
    screenHeight = KestoEngine::Screen::get_height();
    if (GUIManager != nullptr)
    {
        GUIManager->set_FixedWidth(screenWidth);
        GUIManager->set_FixedHeight(screenHeight);
    }
    ResizePanel(panelTutorial, panelTutorialBg);
    PositionButton();
    DoNext();
}

void AnalysisTutorial::ResizePanel(dfControl* panelToResize, dfControl* bgToResize)
{
    if (panelToResize != nullptr)
        ApplyPanelFit(panelToResize, bgToResize, FitTutorialPanel(screenWidth, screenHeight), screenWidth, screenHeight);
}

void AnalysisTutorial::PositionButton()
{
    if (panelImage == nullptr || btnNext == nullptr)
        return;
    const float height = static_cast<float>(screenHeight);
    const float pictureBottom = Top(panelImage, height) - panelImage->get_Height();
    SetTop(btnNext, pictureBottom + (pictureBottom + height - btnNext->get_Height()) / -2.5f, height);
}

void AnalysisTutorial::ClearPanel()
{
    Show(tutorialImage1, false);
    Show(tutorialImage2, false);
    Show(tutorialImage3, false);
    Show(panelDontWorry, false);
}

void AnalysisTutorial::DoNext()
{
    ++tut_index;
    ClearPanel();
    dfSprite* const pictures[] = {tutorialImage1, tutorialImage2, tutorialImage3};
    dfTweenPlayableBase* const bounces[] = {sprite1Bounce, sprite2Bounce, sprite3Bounce};
    if (tut_index >= 0 && tut_index <= 2)
    {
        SetText(lblTutorialText, tut_text->At(tut_index));
        Show(pictures[tut_index], true);
        Play(bounces[tut_index]);
    }
    else if (tut_index == 3)
    {
        Show(lblTutorialText, false);
        SetText(lblDontWorryText, tut_text->At(3));
        Show(panelDontWorry, true);
        Play(dontworrySlide);
    }
    else if (tut_index == 4)
    {
        Show(panelDontWorry, false);
        Show(btnNext, false);
        Show(panelLoading, true);
        Play(loadingBounce);
        if (GameManager::instance != nullptr)
            GameManager::instance->SetAnalysisIntroShown(true);
        StartCoroutine(WaitAndLoad(1.0f));
    }
}

System::Collections::IEnumerator* AnalysisTutorial::WaitAndLoad(float seconds)
{
    return LoadAnalysisAfter(seconds);
}
} // namespace Game
