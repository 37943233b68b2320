// The analysis scene around its questions: the fixed words, the panels fitted to the screen, the
// failure panels, the loading-dataset panel, the intro door and messages, the wrong-answer
// message and the thanks panel's ways on.
#include "Game/Analysis/AnalysisControls.h"
#include "Game/Analysis/AnalysisLayout.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Web/WWW.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
// The scene's fixed words: each label or button caption by its scene path, its token and a second
// token whose text follows after a blank line, or a suffix. Without the table the scene's own
// words stay.
struct FixedText
{
    const char* path;
    const char* token;
    const char* second = nullptr;
    const char* suffix = nullptr;
};
const FixedText kFixedTexts[] = {
    {"UI Root/dfp_introPanelParent/dfp_normalIntroMessage/Label_NormalMessage", "ANALYSIStwentynine"},
    {"UI Root/dfp_introPanelParent/dfp_psstMessage/Label_PsstMessage", "ANALYSIStwentyeight"},
    {"UI Root/dfp_introPanelParent/dfp_normalIntroMessage/lblTap", "ANALYSIStaptocontinue"},
    {"UI Root/dfp_introPanelParent/dfp_psstMessage/lblTap", "ANALYSIStaptocontinue"},
    {"UI Root/dfp_introDoorParent/Label_SlidesAnalysedTitle", "ANALYSISthirtyone"},
    {"UI Root/panelMain/lblWrongAnswer", "ANALYSISthirtytwo"},
    {"UI Root/panelMain/backButton", "ANALYSISthirtyfive"},
    {"UI Root/panelMain/btnHelp", "ANALYSISthirtysix"},
    {"UI Root/panelThanks/lblTHANKS", "ANALYSISeighteen"},
    {"UI Root/panelThanks/Label_PotionsMessage", "ANALYSISfourteen"},
    {"UI Root/panelThanks/Label_SlidesAnalysedTitle", "ANALYSISthirtyone", nullptr, ":"},
    {"UI Root/panelThanks/btnAnalyseAgain", "ANALYSISseventeen"},
    {"UI Root/panelThanks/btnMoreInfo", "ANALYSISsixteen"},
    {"UI Root/panelThanks/btnPlayReversi", "ANALYSISplayreversi"},
    {"UI Root/panelProjectCompleted/lblOops", "ANALYSISeight"},
    {"UI Root/panelProjectCompleted/lblMessage", "ANALYSISsix", "ANALYSISseven"},
    {"UI Root/panelProjectCompleted/btnGotoWorld", "ANALYSISworld"},
    {"UI Root/panelProjectCompleted/btnPlayReversi", "ANALYSISplayreversi"},
    {"UI Root/panelNoConnection/lblOops", "ANALYSIStwentyfive"},
    {"UI Root/panelNoConnection/lblMessage", "ANALYSIStwentysix", "ANALYSIStwentyseven"},
    {"UI Root/panelNoConnection/btnGotoWorld", "ANALYSISworld"},
    {"UI Root/panelNoConnection/btnAnalyseAnother", "ANALYSIStryagain"},
    {"UI Root/panelAnalysisError/lblOops", "ANALYSISnineteen"},
    {"UI Root/panelAnalysisError/lblMessage", "ANALYSIStwenty", "ANALYSIStwentyone"},
    {"UI Root/panelAnalysisError/btnErrorPlayReversi", "ANALYSISplayreversi"},
    {"UI Root/panelLoadingDataset/lblOops", "ANALYSISthirtythree"},
    {"UI Root/panelHelp/helpInfoOkayButton", "ANALYSISokay"},
};

CSVReader* LocalisationTable()
{
    GameManager* game = GameManager::instance;
    return game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
}

std::string Entry(CSVReader* table, const char* token)
{
    return GameUtf8(table->GetEntryViaToken(GameText(token), GameManager::instance->LOCALISATION_LANGUAGE));
}

System::Collections::IteratorBlock Spin(KestoEngine::GameObject* symbol, float seconds)
{
    if (symbol == nullptr)
        co_return;
    // One wait for every step: the spinners turn for the scene's whole life, and a new wait each
    // step would be the question screen's only managed allocation.
    KestoEngine::WaitForSeconds* step = KestoEngine::WaitForSeconds::New(seconds);
    for (;;)
    {
        symbol->get_transform()->Rotate(KestoEngine::Vector3(0.0f, 0.0f, 1.0f), -45.0f);
        co_yield step;
    }
}

System::Collections::IteratorBlock WrongAnswerMessage(AnalysisUI* self)
{
    Show(self->dfl_tutorialWrongAnswerLabel, true);
    for (float shown = 0.0f; shown < AnalysisUI::kWrongAnswerSeconds;)
    {
        co_yield nullptr;
        shown += KestoEngine::Time::get_deltaTime();
    }
    Show(self->dfl_tutorialWrongAnswerLabel, false);
}
} // namespace

std::string LoadingDatasetText(const std::string& body, int32_t imagesLoaded, int32_t imagesTotal, float progress)
{
    // Halves round away from zero: 12.5% reads 13%.
    const long percent = std::lround(progress * 100.0f);
    return body + " " + std::to_string(imagesLoaded + 1) + "/" + std::to_string(imagesTotal) + "\n\n" +
           std::to_string(percent) + "%";
}

lintra::String* ProjectCountText(int32_t classifications)
{
    return classifications == 0 ? GameText("\xE2\x80\xA6") : System::Int32Members::ToString(classifications, GameText("#,#"));
}

void AnalysisUI::TranslateLabel(lintra::String* labelName, lintra::String* newText)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(labelName);
    if (object == nullptr)
        return;
    if (dfLabel* label = object->GetComponent<dfLabel>())
        label->set_Text(newText);
    else if (dfButton* button = object->GetComponent<dfButton>())
        button->set_Text(newText);
}

void TranslateAnalysisLabels(AnalysisUI* ui)
{
    CSVReader* table = LocalisationTable();
    if (table == nullptr)
        return;
    for (const FixedText& text : kFixedTexts)
    {
        std::string words = Entry(table, text.token);
        if (text.second != nullptr)
            words += "\n\n" + Entry(table, text.second);
        if (text.suffix != nullptr)
            words += text.suffix;
        ui->TranslateLabel(GameText(text.path), GameText(words));
    }
    if (ui->dfbA_notSureButtons != nullptr)
        for (int32_t i = 0; i < ui->dfbA_notSureButtons->Length(); ++i)
            if (dfButton* button = ui->dfbA_notSureButtons->At(i))
                button->set_Text(GameText(Entry(table, "ANALYSISTUTtwentynine")));
    ui->s_loadingDatasetBody = GameText(Entry(table, "ANALYSISthirtyfour"));
    ui->oKayText = GameText(Entry(table, "ANALYSISokay"));
}

void AnalysisUI::FitPanelsToScreen()
{
    screenWidth = KestoEngine::Screen::get_width();
    screenHeight = KestoEngine::Screen::get_height();
    if (GUIManager != nullptr)
    {
        GUIManager->set_FixedWidth(screenWidth);
        GUIManager->set_FixedHeight(screenHeight);
    }
    const std::pair<dfControl*, dfControl*> pairs[] = {
        {panelThanks, panelThanksBg},           {panelPotionThanks, panelPotionThanksBg},
        {panelMaxPotion, panelMaxPotionBg},     {panelError, panelErrorBg},
        {panelNoConnection, panelNoConnectionBg}, {panelProjectCompleted, panelProjectCompletedBg},
        {panelLoadingDataset, panelLoadingDatasetBg}, {panelZoomSlide, panelZoomBg},
        {panelHelp, panelHelpBg},               {panelMain, panelMainBg},
        {dfp_introDoorParent, dfp_introDoorBG}, {dfp_introPanelParent, dfp_introPanelBG}};
    for (const auto& [panel, background] : pairs)
        ResizePanel(panel, background);
    ResizeIntroPanel(dfp_introImagePanel, 1024.0f, 0.75f);
}

void AnalysisUI::ResizePanel(dfControl* panelToResize, dfControl* bgToResize)
{
    if (panelToResize == nullptr)
        return;
    const KestoEngine::Vector2 size = panelToResize->get_Size();
    ApplyPanelFit(panelToResize, bgToResize, FitAnalysisPanel(screenWidth, screenHeight, size.x, size.y), screenWidth,
                  screenHeight);
}

void AnalysisUI::ResizeIntroPanel(dfControl* panelToResize, float maxHeight, float ratio)
{
    if (panelToResize == nullptr)
        return;
    const IntroFit fit = FitIntroPanel(screenWidth, screenHeight, maxHeight, ratio);
    panelToResize->set_Size(KestoEngine::Vector2(fit.width, fit.height));
    Move(panelToResize, fit.right, -fit.down);
}

void AnalysisUI::PositionAnswerPanel(dfControl* answerPanel)
{
    if (answerPanel == nullptr || panelQuestion == nullptr)
        return;
    const float height = static_cast<float>(screenHeight);
    const float footer = panelFooter != nullptr ? panelFooter->get_Height() : 0.0f;
    const float questionHeight = panelQuestion->get_Height();
    const AnswerPlacement placement =
        PlaceAnswerPanel(height, Top(panelQuestion, height), questionHeight, footer, answerPanel->get_Height());
    SetTop(answerPanel, placement.panelTop, height);
    if (placement.fits)
        return;
    SetTop(panelQuestion, placement.questionTop, height);
    if (panelSlide != nullptr)
        panelSlide->set_Size(KestoEngine::Vector2(placement.slideSide, placement.slideSide));
}

bool AnalysisUI::DetermineAndShowRelevantSlideFailurePanels()
{
    HideFailurePanels();
    if (Visible(panelThanks) || Visible(panelPotionThanks))
        return false;
    switch (CelManager::forceShowAnalysisUiPanel)
    {
    case FailurePanel::Oops:
        GameLog("[AnalysisUI] forceShowAnalysisUiPanel: Showing Oops panel on AnalysisUI startup");
        SetErrorPanelVisible(true);
        return false;
    case FailurePanel::NoConnection:
        GameLog("[AnalysisUI:r] forceShowAnalysisUiPanel: No connection");
        Show(panelNoConnection, true);
        return false;
    case FailurePanel::ProjectCompleted:
        GameLog("[AnalysisUI] forceShowAnalysisUiPanel: Project completed");
        Show(panelProjectCompleted, true);
        return false;
    case FailurePanel::None:
        break;
    }
    CelManager* client = CelManager::instance;
    GameManager* game = GameManager::instance;
    const bool online = !client->connectionOverride && KestoEngine::Application::get_internetReachability() !=
                                                           KestoEngine::NetworkReachability::NotReachable;
    if (!online)
    {
        const char* why = nullptr;
        if (game == nullptr || !game->awsSupportContentDownloadedForCurrentDataset)
            why = "[AnalysisUI][NoConnection] No internet connectivity, and AWS content not fully downloaded - showing "
                  "NoConnection screen.";
        else if (!game->analysisEnteredViaGameFlow)
            why = "[AnalysisUI][NoConnection] Not in gameplay flow - showing NoConnection screen.";
        else if (!client->HasCleanBufferSlotForAnalysis())
            why = "[AnalysisUI][NoConnection] In gameplay flow, but no slides to analyse - showing NoConnection screen.";
        if (why != nullptr)
        {
            GameLog(why);
            Show(panelNoConnection, true);
            return false;
        }
    }
    if (client->get_projectCompleted())
    {
        GameLog("[AnalysisUI] Project completed");
        Show(panelProjectCompleted, true);
        return false;
    }
    if (client->HasCleanBufferSlotForAnalysis())
        GameLog("[AnalysisUI] There are clean buffer slots.");
    return true;
}

void AnalysisUI::SetErrorPanelVisible(bool toggle)
{
    Show(panelError, toggle);
    Show(backButton, !toggle && currentQuestionIndex > 0);
}

void AnalysisUI::HideFailurePanels()
{
    SetErrorPanelVisible(false);
    Show(panelProjectCompleted, false);
    Show(panelNoConnection, false);
}

bool AnalysisUI::LoadingDatasetPanelIsVisibleWithNoPanelsAbove()
{
    return Visible(panelLoadingDataset) && !Visible(dfp_introDoorParent) && !Visible(dfp_introPanelParent);
}

void AnalysisUI::HandleLoadingDatasetPanelUpdate()
{
    CelManager* client = CelManager::instance;
    if (client == nullptr || panelLoadingDataset == nullptr)
        return;
    const float frame = KestoEngine::Time::get_deltaTime();
    const auto countUncovered = [&] {
        if (!LoadingDatasetPanelIsVisibleWithNoPanelsAbove())
            return;
        GameLog("[Dataset] panelLoadingDatasetDisplayTime=" +
                GameUtf8(System::SingleMembers::ToString(panelLoadingDatasetDisplayTime)));
        panelLoadingDatasetDisplayTime += frame;
    };
    if (client->awsSupportContentDownloadInProgress)
    {
        if (!Visible(panelLoadingDataset))
        {
            panelLoadingDatasetDisplayTime = 0.0f;
            Show(panelLoadingDataset, true);
        }
        countUncovered();
        if (KestoEngine::WWW* request = client->currentDatasetRequest)
            SetText(panelLoadingDatasetLabel, GameText(LoadingDatasetText(GameUtf8(s_loadingDatasetBody), client->awsImagesLoaded,
                                                                          client->awsImagesTotal, request->get_progress())));
        return;
    }
    if (!Visible(panelLoadingDataset))
        return;
    if (panelLoadingDatasetDisplayTime < PANEL_LOADING_DATASET_MINIMUM_DISPLAY_TIME)
        countUncovered();
    else
        Show(panelLoadingDataset, false);
}

void AnalysisUI::UpdateIntroDoor()
{
    f_loadSecondsPassed += KestoEngine::Time::get_deltaTime();
    if (f_loadSecondsPassed <= kIntroDoorSeconds || !Visible(dfp_introDoorParent))
        return;
    Show(dfp_introDoorParent, false);
    GameManager* game = GameManager::instance;
    if (game == nullptr || game->GetAnalysisIntroShown())
    {
        Show(dfp_introImagePanel, false);
        Show(dfp_introBlueFill, false);
        return;
    }
    if (dfp_introImagePanel != nullptr)
        dfp_introImagePanel->set_BackgroundSprite(GameText("bg-intro-microscope"));
    Show(dfp_introPanelParent, true);
    PlayTween(dfp_normalIntroMessage, GameText("SlideIn"));
    game->SetAnalysisIntroShown(true);
}

void AnalysisUI::AdvanceIntroState()
{
    if (i_introState == 0)
    {
        PlayTween(dfp_normalIntroMessage, GameText("SlideOut"));
        Show(dfp_psstMessage, true);
        PlayTween(dfp_psstMessage, GameText("SlideIn"));
        i_introState = 1;
        return;
    }
    Show(dfp_introPanelParent, false);
    Show(dfp_introImagePanel, false);
    Show(dfp_introBlueFill, false);
}

void AnalysisUI::PlayTween(dfControl* panel, lintra::String* tweenName)
{
    if (panel == nullptr)
        return;
    lintra::ArrayOf<dfTweenPlayableBase*>* tweens = panel->GetComponents<dfTweenPlayableBase>();
    for (int32_t i = 0; tweens != nullptr && i < tweens->Length(); ++i)
        if (GameUtf8(tweens->At(i)->get_TweenName()) == GameUtf8(tweenName))
            tweens->At(i)->Play();
}

System::Collections::IEnumerator* AnalysisUI::RotateLoadSymbolGameobject()
{
    return Spin(loadingQuad, 0.08f);
}

System::Collections::IEnumerator* AnalysisUI::RotateLoadSymbolDF()
{
    return Spin(go_loadingQuad, 0.05f);
}

System::Collections::IEnumerator* AnalysisUI::ShowWrongAnswerMessage()
{
    return WrongAnswerMessage(this);
}

void AnalysisUI::SendTimeSpent()
{
    GameManager* game = GameManager::instance;
    if (KISSmetricsClient* metrics = game != nullptr ? game->GetComponent<KISSmetricsClient>() : nullptr)
        metrics->sendTimeSpentInAnalysis(KestoEngine::Time::get_timeSinceLevelLoad());
}

void AnalysisUI::AnalyseAnother()
{
    GameLog("AnalyseAnother button pressed.");
    CelManager* client = CelManager::instance;
    if (client->awaitingNewDatasetActivation)
    {
        Show(backButton, false);
        showimage_main_timer = 0.0f;
        client->ForceRunBufferChecks();
    }
    if (!Visible(panelMain))
        Show(dfs_woodenBackground, false);
    Show(panelThanks, false);
    client->NotifyThanksShowing(false);
    if (!client->awaitingNewDatasetActivation)
        DetermineAndShowRelevantSlideFailurePanels();
}

void AnalysisUI::AnalyseAgain()
{
    Show(panelThanks, false);
    CelManager::instance->NotifyThanksShowing(false);
    Show(panelPotionThanks, false);
}

void AnalysisUI::AnalyseAgain2()
{
    Show(panelMaxPotion, false);
}

void AnalysisUI::GotoWorld()
{
    GameManager::instance->GoToWorldScene();
}

void AnalysisUI::PlayReversi()
{
    GameManager::instance->GoToReversiScene();
}

void AnalysisUI::OnOooopsError()
{
    SendTimeSpent();
    CelManager::instance->NotifyThanksShowing(false);
    if (GameManager::instance->DirectlyGoneIntoSlideAnalysisFromWorld)
        GameManager::instance->GoToWorldScene();
    else
        GameManager::instance->GoToReversiScene();
}

void AnalysisUI::GoToInfoScene()
{
    SendTimeSpent();
    CelManager::instance->NotifyThanksShowing(false);
    KestoEngine::Application::LoadLevel(GameText("AnalysisInfoPage"));
}
} // namespace Game
