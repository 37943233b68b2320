#include "Game/Analysis/AnalysisUI.h"

#include "Game/Analysis/AnalysisControls.h"
#include "Game/Analysis/AnalysisQuestion.h"
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/ClassLibrary/System/IO/File.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game
{
// clang-format off
LINTRA_CLASS(AnalysisUI, "Assembly-CSharp.dll", "", "AnalysisUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void LinkAnalysisUI()
{
}

AnalysisUI* AnalysisUI::instance = nullptr;
KestoEngine::Texture2D* AnalysisUI::sharedTextures[AnalysisUI::kSharedTextureCount] = {};

namespace
{
constexpr const char* kLanguageKeys[] = {"text", "text-es", "text-fr", "text-ge", "text-it"};
constexpr int32_t kSlotCount = CelManager::SLIDE_BUFFER_SIZE;
// The achievements of finished slides, by the count of slides analysed before that must be passed.
struct SlideAchievement
{
    int32_t passed;
    const char* title;
};
constexpr SlideAchievement kSlideAchievements[] = {
    {3, "Cheers"},          {8, "Thanks"},    {18, "Many Thanks"}, {33, "So Grateful"}, {48, "That's Amazing"},
    {78, "Hard Work Acknowledged"}, {123, "Heroic!"}, {173, "Incredible!"}};

// The layout's controls of one kind, in the scene's order of its children.
template <class T>
std::vector<T*> ChildControls(KestoEngine::GameObject* layout)
{
    std::vector<T*> controls;
    if (layout == nullptr)
        return controls;
    KestoEngine::Transform* transform = layout->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        if (T* control = transform->GetChild(i)->get_gameObject()->GetComponent<T>())
            controls.push_back(control);
    return controls;
}

KestoEngine::Texture2D* SharedTexture(int32_t index)
{
    KestoEngine::Texture2D*& texture = AnalysisUI::sharedTextures[index];
    if (texture == nullptr)
    {
        texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
        texture->ctor(1, 1);
        // The textures serve every visit of the scene.
        KestoEngine::Object::DontDestroyOnLoad(texture);
    }
    return texture;
}

// Decodes the file into the shared texture and shows it on the sprite. A name of the remote
// configuration that is too short, leads out of the data folder or names no decodable file
// leaves the sprite's old picture.
void ShowPicture(lintra::String* value, int32_t textureIndex, dfTextureSprite* sprite)
{
    if (value == nullptr || value->length <= 2)
        return;
    const std::string name = GameUtf8(value);
    if (!IsPlainPictureName(name))
    {
        GameLog("[AnalysisUI] Not a picture of the data folder: \"" + name + "\"");
        return;
    }
    lintra::String* path = GameText(GameUtf8(KestoEngine::Application::get_persistentDataPath()) + "/" + name);
    if (!System::IO::File::Exists(path))
        return;
    KestoEngine::Texture2D* texture = SharedTexture(textureIndex);
    if (!texture->LoadImage(System::IO::File::ReadAllBytes(path)))
    {
        GameLog("[AnalysisUI] The picture \"" + name + "\" does not decode");
        return;
    }
    if (sprite != nullptr)
        sprite->set_Texture(texture);
}

int32_t NextSlot(int32_t index)
{
    return index + 1 >= kSlotCount ? 0 : index + 1;
}

} // namespace

void AnalysisUI::Awake()
{
    get_transform()->set_parent(nullptr);
    instance = this;
    currentQuestionIndex = 0;
    questionCount = 0;
    answerCount = -1;
    answerImageCount = -1;
    skip_index = -1;
    userResponses = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kResponseCount);
    userNeedsAnotherImage = true;
    running_showimage_checks = false;
    showimage_main_timer = 0.0f;
    showimage_main_interval = 0.1f;
    first_slide_submitted = false;
    s_JSONLocToken = GameText("text");
    oKayText = GameText("Okay");
    wrongAnswerMessage = nullptr;
    panelLoadingDatasetDisplayTime = 0.0f;
    s_loadingDatasetBody = GameText("Downloading image");
    f_loadSecondsPassed = 0.0f;
    i_introState = 0;
}

void AnalysisUI::Start()
{
    oKayText = GameText("Okay");
    s_loadingDatasetBody = GameText("Downloading image");
    TranslateAnalysisLabels(this);
    GameManager* game = GameManager::instance;
    s_JSONLocToken = GameText("text");
    if (game != nullptr && game->JSON_LOCALISATION_ENABLED && game->LOCALISATION_LANGUAGE >= 1 &&
        game->LOCALISATION_LANGUAGE <= 5)
        s_JSONLocToken = GameText(kLanguageKeys[game->LOCALISATION_LANGUAGE - 1]);
    StartCoroutine(RotateLoadSymbolGameobject());
    StartCoroutine(RotateLoadSymbolDF());
    FitPanelsToScreen();
    Show(backButton, false);
    Show(dfl_tutorialWrongAnswerLabel, false);
    Show(panelThanks, false);
    Show(panelHelp, false);
    Show(panelZoomSlide, false);
    HideQandA();
    if (CelManager::instance == nullptr)
    {
        GameLog("[AnalysisUI] Start(), no classification client: no slide is shown");
        userNeedsAnotherImage = false;
        SetErrorPanelVisible(true);
        return;
    }
    if (DetermineAndShowRelevantSlideFailurePanels())
    {
        GameLog("[AnalysisUI] Start(), no errors");
        CelManager::instance->GetAndSetFirstCleanBufferSlotForAnalysis();
    }
    else
    {
        GameLog("[AnalysisUI] Start(), userNeedsAnotherImage = false");
        userNeedsAnotherImage = false;
    }
    const int32_t classifications = game != nullptr ? game->GetSlideCount() : 0;
    SetText(dfl_loadingDoorSlideCounter, ProjectCountText(classifications));
    if (bonusBalloonBounceIn != nullptr && lblMorePotionsParent != nullptr)
    {
        const KestoEngine::Vector3 at = lblMorePotionsParent->get_RelativePosition();
        bonusBalloonBounceIn->set_StartValue(KestoEngine::Vector3(at.x - 1500.0f, at.y, 0.0f));
        bonusBalloonBounceIn->set_EndValue(KestoEngine::Vector3(at.x, at.y, 0.0f));
    }
    i_introState = 0;
}

void AnalysisUI::Update()
{
    HandleLoadingDatasetPanelUpdate();
    showimage_main_timer += KestoEngine::Time::get_deltaTime();
    if (showimage_main_timer > showimage_main_interval && !Visible(panelLoadingDataset))
    {
        showimage_main_timer = 0.0f;
        if (CelManager::instance != nullptr && !CelManager::instance->awaitingNewDatasetActivation)
            TryActivateNewSlide();
    }
    UpdateIntroDoor();
}

void AnalysisUI::TryActivateNewSlide()
{
    CelManager* client = CelManager::instance;
    const SlideRetrievalStatus status = client->get_mostRecentSlideRetrievalStatus();
    if ((status == SlideRetrievalStatus::HadNoConnection || status == SlideRetrievalStatus::Failure) &&
        userNeedsAnotherImage && !client->HasCleanBufferSlotForAnalysis())
    {
        GameLog(std::string("[Analysis:r] Oops error on Update() because SlideRetrievalStatus was '") +
                (status == SlideRetrievalStatus::HadNoConnection ? "HadNoConnection" : "Failure") + "' and no cached slides were available.");
        userNeedsAnotherImage = false;
        SetErrorPanelVisible(true);
    }
    if (!running_showimage_checks && userNeedsAnotherImage)
    {
        running_showimage_checks = true;
        ShowNewSlide();
    }
}

void AnalysisUI::ShowNewSlide()
{
    struct ClearOnExit
    {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{running_showimage_checks};
    for (int32_t i = 0; i < 20; ++i)
        userResponses->At(i) = GameText("0");
    CelManager* client = CelManager::instance;
    if (!userNeedsAnotherImage)
    {
        GameLog("[AnalysisUI] ShowNewSlide, return at userNeedsAnotherImage==false");
        return;
    }
    const int32_t slot = client->get_currentSlideIndex();
    if (slot < 0)
    {
        GameLog("[AnalysisUI], ShowNewSlide return at slideIndex<0");
        return;
    }
    if (!client->IsCurrentSlideClean())
    {
        if (DetermineAndShowRelevantSlideFailurePanels())
            client->GetAndSetFirstCleanBufferSlotForAnalysis();
        return;
    }
    lintra::String* path = CelManager::SlideImagePath(slot);
    if (!System::IO::File::Exists(path))
    {
        client->SetCurrentSlideDirty();
        client->set_currentSlideIndex(NextSlot(slot));
        GameLog("[Analysis:o] return at File.Exists() == false");
        return;
    }
    if (!client->IsJSONGood())
    {
        GameLog("[Analysis:o] return at IsJSONGood() == false");
        return;
    }
    userNeedsAnotherImage = false;
    KestoEngine::Texture2D* slide = SharedTexture(0);
    if (!slide->LoadImage(System::IO::File::ReadAllBytes(path)))
        GameLog("[AnalysisUI] The slide of slot " + std::to_string(slot) + " does not decode");
    if (txrSlide != nullptr)
        txrSlide->set_Texture(slide);
    if (zoomSlideImage != nullptr)
        zoomSlideImage->set_Texture(slide);
    currentQuestionIndex = 0;
    ShowQuestion(0);
    if (!Visible(panelHelp))
        Show(dfs_woodenBackground, true);
    if (currentSlideIsControlSlide)
        GameLog("[Control] The slide on screen is a control slide: " + GameUtf8(currentSlideIdInUse));
    StartCoroutine(client->GetProject());
}

void AnalysisUI::ShowQuestion(int32_t n)
{
    CelManager* client = CelManager::instance;
    GameLog("[Control] ShowQuestion(" + std::to_string(n) + ")");
    currentSlideIdInUse = client->GetActiveSlideID();
    currentSlideIsControlSlide = client->SlideIsAControlSlide(currentSlideIdInUse);
    if (currentSlideIsControlSlide)
        GameLog("[Control] Question " + std::to_string(n) + ", expected answer " +
                std::to_string(CelManager::GetAnswerForControlSlide(n, currentSlideIdInUse)));
    else
    {
        GameLog("[Control] Not a control slide. Slide ID: " + GameUtf8(currentSlideIdInUse));
        GameLog("[Control] All slide IDs: " + GameUtf8(client->GetAllSlideIDs()));
        if (GameManager::instance != nullptr)
            GameLog("[Control] NumControlSlidesCompleted: " +
                    std::to_string(GameManager::instance->get_numControlSlidesCompleted()));
    }
    HideQandA();
    skip_index = -1;

    const AnalysisQuestion question =
        ReadAnalysisQuestion(Json::JsonNode::Parse(client->GetJSON()), n, GameUtf8(s_JSONLocToken));
    questionCount = question.questionCount;
    if (!question.exists)
    {
        // The configuration changed under the slide and has no such question: the slide ends
        // with the answers it has.
        GameLog("[AnalysisUI] The configuration holds no question " + std::to_string(n) + "; the slide ends");
        FinishSlideQuestions();
        return;
    }
    answerCount = question.answerCount;
    answerImageCount = question.answerImageCount;
    skip_index = question.skipIndex;

    SetText(lblQuestionText, question.text);
    ShowPicture(question.questionImage, 1, questionImage);
    const dfPadding padding{20, 20, 5, 5};
    if (lblQuestionText != nullptr)
        lblQuestionText->set_Padding(padding);
    if (dfl_tutorialWrongAnswerLabel != nullptr)
        dfl_tutorialWrongAnswerLabel->set_Padding(padding);
    SetText(helpInfoText, question.help);
    ShowPicture(question.helpImage, 2, helpInfoImage);

    KestoEngine::GameObject* layout = nullptr;
    int32_t firstTexture = -1;
    switch (question.layout)
    {
    case AnswerLayout::Text:
        if (buttonBucketPanelArray != nullptr && answerCount >= 0 && answerCount < buttonBucketPanelArray->Length())
            layout = buttonBucketPanelArray->At(answerCount);
        break;
    case AnswerLayout::Staining:
        layout = panelAnswersStaining;
        firstTexture = 3;
        break;
    case AnswerLayout::WeakModStrong:
        layout = panelAnswersWeakModStrong;
        firstTexture = 6;
        break;
    case AnswerLayout::None:
        break;
    }
    if (layout != nullptr)
    {
        const std::vector<dfButton*> buttons = ChildControls<dfButton>(layout);
        for (int32_t i = 0; i < answerCount && i < static_cast<int32_t>(buttons.size()); ++i)
            buttons[i]->set_Text(question.answerTexts[static_cast<size_t>(i)]);
        if (firstTexture >= 0)
        {
            const std::vector<dfTextureSprite*> images = ChildControls<dfTextureSprite>(layout);
            for (int32_t i = 0; i < 3 && i < static_cast<int32_t>(images.size()); ++i)
                ShowPicture(question.answerImages[static_cast<size_t>(i)], firstTexture + i, images[i]);
        }
        PositionAnswerPanel(layout->GetComponent<dfControl>());
        Show(layout, true);
    }
    else
        GameLog("[AnalysisUI] No answer layout for " + std::to_string(answerCount) + " answers with " +
                std::to_string(answerImageCount) + " pictures");

    SetErrorPanelVisible(false);
    Show(panelMain, true);
    Show(panelMainQuestion, true);
    if (GameManager::instance != nullptr && !GameManager::instance->DirectlyGoneIntoSlideAnalysisFromWorld)
    {
        Show(panelPotionThanks, false);
        Show(panelMaxPotion, false);
    }
    if (client->GetfirstTimeSeenDataSet())
    {
        Show(panelHelp, true);
        Show(panelMain, false);
        Show(dfs_woodenBackground, false);
        if (helpInfoOkayButton != nullptr)
            helpInfoOkayButton->set_Text(oKayText);
    }
    Show(backButton, currentQuestionIndex > 0);
}

lintra::String* AnalysisUI::GetJSONTranslationOrDefaultEnglish(Json::JsonNode* node)
{
    return TranslationOrEnglish(node, GameUtf8(s_JSONLocToken));
}

void AnalysisUI::HideQandA()
{
    Show(panelMainQuestion, false);
    if (buttonBucketPanelArray != nullptr)
        for (int32_t i = 0; i < buttonBucketPanelArray->Length(); ++i)
            Show(buttonBucketPanelArray->At(i), false);
    Show(panelAnswersStaining, false);
    Show(panelAnswersWeakModStrong, false);
}

void AnalysisUI::RecordAnswer(int32_t answer_id)
{
    if (currentSlideIsControlSlide)
    {
        const int32_t expected = CelManager::GetAnswerForControlSlide(currentQuestionIndex, currentSlideIdInUse);
        if (expected < 1 || expected > answerCount)
            // A known answer the question cannot have would lock the player on the slide.
            GameLog("[Control] No usable known answer (" + std::to_string(expected) + ") for question " +
                    std::to_string(currentQuestionIndex) + "; any answer is taken");
        else if (answer_id != expected)
        {
            StopWrongAnswerMessage();
            wrongAnswerMessage = ShowWrongAnswerMessage();
            StartCoroutine(wrongAnswerMessage);
            return;
        }
    }
    StopWrongAnswerMessage();
    Show(dfl_tutorialWrongAnswerLabel, false);
    HideQandA();
    if (currentQuestionIndex >= 0 && currentQuestionIndex < kResponseCount)
        userResponses->At(currentQuestionIndex) = GameText(std::to_string(answer_id));
    const bool lastQuestion = currentQuestionIndex == questionCount - 1;
    const bool ends = answer_id == skip_index + 1 || lastQuestion || (currentQuestionIndex == 0 && answer_id == 2);
    if (!ends)
    {
        ++currentQuestionIndex;
        ShowQuestion(currentQuestionIndex);
        return;
    }
    if (lastQuestion)
    {
        CelManager::instance->SetfirstTimeSeenDataSet(false);
        CelManager::instance->SaveBufferState();
    }
    FinishSlideQuestions();
}

void AnalysisUI::StopWrongAnswerMessage()
{
    if (wrongAnswerMessage != nullptr)
        StopCoroutine(wrongAnswerMessage);
    wrongAnswerMessage = nullptr;
}

void AnalysisUI::GoBackOneScreen()
{
    GameLog("[Analysis] Go back one screen.");
    if (Visible(panelHelp))
    {
        CloseHelp();
        return;
    }
    currentQuestionIndex = currentQuestionIndex - 1 > 0 ? currentQuestionIndex - 1 : 0;
    ShowQuestion(currentQuestionIndex);
}

void AnalysisUI::FinishSlideQuestions()
{
    CelManager* client = CelManager::instance;
    GameManager* game = GameManager::instance;
    client->SetCurrentSlideDirty();
    // The used slot is saved at once: a program killed now must not find the slide ready again
    // and post it a second time.
    client->SaveBufferState();
    if (!first_slide_submitted || ConfigParams::giveRewardsForRepeatAnalyses)
    {
        client->ConstructAndAddRecentSlideEntry(userResponses);
        first_slide_submitted = true;
    }
    const int32_t analysed = game != nullptr ? game->slidesAnalysed : 0;
    KestoEngine::GameObject* achievementsObject = KestoEngine::GameObject::Find(GameText("AchievementsManager"));
    if (AchievementsManager* achievements =
            achievementsObject != nullptr ? achievementsObject->GetComponent<AchievementsManager>() : nullptr)
        for (const SlideAchievement& achievement : kSlideAchievements)
            if (analysed > achievement.passed)
                achievements->ActivateAchievement(GameText(achievement.title));
    SetText(lblClassificationCount, System::Int32Members::ToString(analysed + 1, GameText("n0")));
    if (currentSlideIsControlSlide && game != nullptr)
        game->set_numControlSlidesCompleted(game->get_numControlSlidesCompleted() + 1);

    client->NotifyThanksShowing(true);
    Show(panelThanks, true);
    if (bonusBalloonBounceIn != nullptr)
    {
        bonusBalloonBounceIn->set_StartDelay(1.0f);
        bonusBalloonBounceIn->Play();
    }
    Show(panelMain, false);
    Show(dfs_woodenBackground, false);
    if (game != nullptr)
    {
        SetText(lblSlideCounter, GameText(std::to_string(game->GetTempSlideCounter())));
        game->IncTempSlideCounter();
        ++game->slidesAnalysed;
        if (KISSmetricsClient* metrics = game->GetComponent<KISSmetricsClient>())
            metrics->sendSlidesAnalysed();
    }

    if (currentSlideIsControlSlide)
        GameLog("[Analysis:o] Not submitting this slide to Cellara - it's a control slide.");
    else
    {
        GameLog("[Analysis:b] Submitting classification for slide: " + GameUtf8(client->GetActiveSlideID()));
        const bool offline = client->connectionOverride ||
                             KestoEngine::Application::get_internetReachability() ==
                                 KestoEngine::NetworkReachability::NotReachable;
        client->StartCoroutine(client->PostClassification(client->GetActiveSlideID(), client->GetActiveSlideWorkflowID(),
                                                          userResponses->At(0), userResponses->At(1),
                                                          userResponses->At(2), userResponses->At(3),
                                                          userResponses->At(4), offline));
    }
    currentQuestionIndex = 0;
    client->set_currentSlideIndex(NextSlot(client->get_currentSlideIndex()));
    userNeedsAnotherImage = true;
}

void AnalysisUI::ShowZoomedSlide()
{
    Show(panelZoomSlide, true);
    Show(panelMain, false);
}

void AnalysisUI::HideZoomedSlide()
{
    Show(panelZoomSlide, false);
    Show(panelMain, true);
}

void AnalysisUI::OpenHelp()
{
    Show(panelMain, false);
    Show(panelHelp, true);
    if (helpInfoOkayButton != nullptr)
        helpInfoOkayButton->set_Text(oKayText);
    Show(dfs_woodenBackground, false);
}

void AnalysisUI::CloseHelp()
{
    Show(panelMain, true);
    Show(panelHelp, false);
    Show(dfs_woodenBackground, true);
}

} // namespace Game
