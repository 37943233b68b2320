#pragma once

#include "Game/Analysis/CelManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Kits/Json/JsonNode.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>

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
    // Seconds the wrong-answer label of a control slide still shows; 0 when hidden.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, wrongAnswerSecondsLeft)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMain)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMainQuestion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelQuestion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblQuestionText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, questionImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, txrSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, zoomSlideImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelZoomSlide)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelHelp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, helpInfoText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextureSprite*, helpInfoImage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, helpInfoOkayButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelThanks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblSlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, lblClassificationCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelPotionThanks)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelMaxPotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, panelError)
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
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AnalyseAgain)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GotoWorld)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnOooopsError)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, DetermineAndShowRelevantSlideFailurePanels)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetErrorPanelVisible, bool toggle)
};

void LinkAnalysisUI();
} // namespace Game
