#pragma once

#include "Game/Analysis/CelManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Json/JsonNode.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>
#include <string>

namespace Game
{
// The analysis scene's controller on "AnalysisUI": it takes the current slot of the
// classification client's slide buffer, shows the slot's picture and asks the dataset's questions
// one after the other in the player's language, and hands the finished slide back to the client
// (the post, the recent-slide entry) before the thanks panel; the next slide is prepared behind it.
// A layout panel's answer buttons are its `dfButton` children in order, its answer pictures its
// `dfTextureSprite` children in order. The social glue finds it by `kObjectName` and opens its
// share invitation's panel (inactive until shown), whose labels sit at "/Panel_Popup/Label_Title"
// and "/Panel_Popup/Label_Body" under the panel's name.
struct AnalysisUI : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnalysisUI, KestoEngine::MonoBehaviour)

    static constexpr int32_t kResponseCount = 100;
    static constexpr int32_t kSharedTextureCount = 9;
    static constexpr float kWrongAnswerSeconds = 3.0f;
    static constexpr float kIntroDoorSeconds = 3.0f;
    static constexpr const char* kObjectName = "AnalysisUI";

    static AnalysisUI* instance;
    // Made once (1 x 1) and refilled by every visit: 0 the slide, 1 the question picture, 2 the
    // help picture, 3 to 5 the staining answers, 6 to 8 the weak/moderate/strong answers.
    static KestoEngine::Texture2D* sharedTextures[kSharedTextureCount];

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentQuestionIndex)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, questionCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, answerCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, answerImageCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, skip_index)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, userResponses)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, currentSlideIdInUse)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, currentSlideIsControlSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, userNeedsAnotherImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, running_showimage_checks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, showimage_main_timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, showimage_main_interval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, first_slide_submitted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, s_JSONLocToken)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, oKayText)
    // The running wrong-answer message of a control slide, stopped by every recorded answer.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, System::Collections::IEnumerator*, wrongAnswerMessage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenWidth)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, screenHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, panelLoadingDatasetDisplayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, s_loadingDatasetBody)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, f_loadSecondsPassed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, i_introState)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfGUIManager*, GUIManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMain)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMainBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelFooter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMainQuestion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelQuestion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblQuestionText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, questionImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, txrSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, zoomSlideImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelZoomSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelZoomBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelHelp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelHelpBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, helpInfoText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, helpInfoImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, helpInfoOkayButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelThanks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelThanksBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblMorePotionsParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTweenVector3*, bonusBalloonBounceIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblSlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblClassificationCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelPotionThanks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelPotionThanksBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMaxPotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMaxPotionBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelError)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelErrorBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelNoConnection)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelNoConnectionBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelProjectCompleted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelProjectCompletedBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelLoadingDataset)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelLoadingDatasetBg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, panelLoadingDatasetLabel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introDoorParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introDoorBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_loadingDoorSlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introPanelParent)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introPanelBG)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introImagePanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_introBlueFill)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_normalIntroMessage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, dfp_psstMessage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, loadingQuad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_loadingQuad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfButton*>*, dfbA_notSureButtons)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, backButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs_woodenBackground)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl_tutorialWrongAnswerLabel)
    // Text-answer panels by answer count (entries 2 and 4 to 8 are used).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::GameObject*>*, buttonBucketPanelArray)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, panelAnswersStaining)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, panelAnswersWeakModStrong)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AnalysisSharePanel)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TryActivateNewSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowNewSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowQuestion, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RecordAnswer, int32_t answer_id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoBackOneScreen)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, FinishSlideQuestions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetJSONTranslationOrDefaultEnglish, Json::JsonNode* node)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HideQandA)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowZoomedSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HideZoomedSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OpenHelp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CloseHelp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AnalyseAnother)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AnalyseAgain)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AnalyseAgain2)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GotoWorld)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayReversi)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnOooopsError)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToInfoScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, DetermineAndShowRelevantSlideFailurePanels)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetErrorPanelVisible, bool toggle)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HideFailurePanels)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TranslateLabel, lintra::String* labelName, lintra::String* newText)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizePanel, dfControl* panelToResize, dfControl* bgToResize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResizeIntroPanel, dfControl* panelToResize, float maxHeight, float ratio)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PositionAnswerPanel, dfControl* answerPanel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, HandleLoadingDatasetPanelUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, LoadingDatasetPanelIsVisibleWithNoPanelsAbove)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AdvanceIntroState)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayTween, dfControl* panel, lintra::String* tweenName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, RotateLoadSymbolGameobject)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, RotateLoadSymbolDF)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, ShowWrongAnswerMessage)

    static constexpr float PANEL_LOADING_DATASET_MINIMUM_DISPLAY_TIME = 2.0f;

private:
    // The intro door's step of each frame: it opens after 3 s, then the intro or nothing.
    void UpdateIntroDoor();
    void FitPanelsToScreen();
    void SendTimeSpent();
    void StopWrongAnswerMessage();
};

void LinkAnalysisUI();
// The loading-dataset panel's words: the body, the image being loaded of all, and the download's
// progress as a whole percentage.
std::string LoadingDatasetText(const std::string& body, int32_t imagesLoaded, int32_t imagesTotal, float progress);
// The door's count of the project's classifications ("1,234,567"), or an ellipsis before it is known.
lintra::String* ProjectCountText(int32_t classifications);
// The scene's fixed words from the localisation table, when the game state has it on.
void TranslateAnalysisLabels(AnalysisUI* ui);
} // namespace Game
