#pragma once

#include "Game/Analysis/CelRequest.h"
#include "Game/Analysis/CellaraGroupDef.h"
#include "Game/Analysis/FailurePanel.h"
#include "Game/Analysis/SlideRetrievalStatus.h"
#include "Game/Shell/AwsDatasetVersion.h"
#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"

#include <cstdint>
#include <string>

// The game's one long-lived client of the classification service and of the game's web host.
// It signs the device up as a service user, chooses a dataset, downloads its questions and
// images, keeps a buffer of 50 downloaded slides for the analysis scene and saves that state
// with the game state. A per-frame scheduler drives everything: a sign-up tick every 2 s until
// logged in, a reward tick every 3 s and a buffer tick every 4 s, each started only while no
// request of the scheduler is in progress. Every exchange is a coroutine on this component.
//
// Lifetime, scheduler and saved state: CelManager.cpp; sign-up, login, project and logout:
// CelManagerProtocol.cpp; host files, the dataset choice and its downloads:
// CelManagerDatasets.cpp; the slide buffer: CelManagerBuffer.cpp; the classification post and
// its offline buffer: CelManagerClassifications.cpp; recent slides, rewards and control-slide
// answers: CelManagerRewards.cpp.
namespace Game
{
using TextArray = lintra::ArrayOf<lintra::String*>*;
using CelRequestFlags = System::Collections::Generic::Dictionary<lintra::String*, bool>;

struct CelManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CelManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t SLIDE_BUFFER_SIZE = 50;
    static constexpr const char* SLIDE_BUFFER_ITEM_STATE_EMPTY = "0";
    static constexpr const char* SLIDE_BUFFER_ITEM_STATE_READY = "1";
    static constexpr const char* REWARDSTATUS_READY = "N";
    static constexpr const char* REWARDSTATUS_AWAITING_CHECK = "U";
    static constexpr const char* REWARDSTATUS_BLACK_BALLOON = "B";
    static constexpr const char* REWARDSTATUS_INSUFFICIENT_CLASSIFICATIONS = "C";
    static constexpr const char* REWARDSTATUS_TO_BE_REMOVED = "R";
    static constexpr int32_t MAX_RECENT_SLIDES_TO_REMEMBER = 1000;
    static constexpr int32_t kControlSlideCount = 5;
    // Which log lines exist.
    static constexpr bool CORE_WEB_REQUEST_LOGGING = true;
    static constexpr bool VERBOSE_WEB_REQUEST_LOGGING = true;
    static constexpr bool VERBOSE_GROUPS_LOGGING = true;
    static constexpr bool VERBOSE_CONTROL_SLIDE_LOGGING = false;
    static constexpr bool VERBOSE_REWARDS_LOGGING = false;
    static constexpr bool VERBOSE_HIST_AND_REWARDS_LOGGING = false;
    // The recent-slide slots of the game state, one per reward slot.
    static constexpr int32_t kRecentSlideSlots = 25;
    // The project every request of the service names.
    static constexpr const char* kProjectPath = "projects/sand_reef";
    // The scene in which slides are analysed: no per-scene cap there.
    static constexpr const char* kAnalysisSceneName = "Analysis";

    static CelManager* instance;
    // For control slide n, element n - 1: its known answer to each question, one digit each.
    static TextArray controlSlideAnswers;
    static FailurePanel forceShowAnalysisUiPanel;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, connectionOverride)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, runBackgroundRoutines)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, str_domain)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, STARTUP_JSON_URL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, AWS_PROD)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, AWS_DEV)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, AWS_SIMPLE)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, AWS_URL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, AwsDatasetVersion, _awsDatasetVersion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, connectivity_check_timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, connectivity_check_interval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, connectedAtLastConnectivityCheck)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, signup_main_timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, signup_main_interval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, buffer_main_timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, buffer_main_interval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, reward_main_timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, reward_main_interval)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, username)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, password)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, api_key)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, user_id)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, logged_in)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, _callingWWW)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, SlideRetrievalStatus, _mostRecentSlideRetrievalStatus)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, _projectCompleted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, classificationCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, analysisThanksPanelShowing)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, slidesCachedThisScene)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, _slideDownloadsInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, awaitingNewDatasetActivation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, awsSupportContentDownloadInProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, awsImagesLoaded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, awsImagesTotal)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, awsDatasetLoadingInfoText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::WWW*, currentDatasetRequest)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, lastSelectedDatasetName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, currentGroupID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, awsJSON)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, firstTimeSeenDataSet)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, slideID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, slideWorkflowID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, slideCellaraID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, slideStatus)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, _currentSlideIndex)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, lastDataSetID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, recentPointerForAdding)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, CelRequestFlags*, requestsToForceFail)
    // The settings' time-out of one request, in seconds, read at start-up.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, requestTimeoutSeconds)
    // The buffered classifications whose posts await their answers, by their entries' stored
    // forms (one element per post): the resend passes over them.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<lintra::String*>*, postsInFlight)

    void ctor();

    // Lifetime and scheduler (CelManager.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Init)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, NotifySceneChanged, lintra::String* newSceneName)
    // One line of the client's log: a tag by type (0 to 6) and the message, without the
    // password or the API key; a type above 6 writes nothing.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Log, lintra::String* message, int32_t logType)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetWebRequestInProgress, lintra::String* description)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetWebRequestFinished, lintra::String* description)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_webRequestInProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_webRequestInProgress, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckInternetConnectivity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, HasInternetConnectivity)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotifyInternetConnectivityObtained)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotifyInternetConnectivityLost)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, shouldForceFailRequest, lintra::String* name)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, AwsDatasetVersion, get_awsDatasetVersion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_awsDatasetVersion, AwsDatasetVersion version)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SaveBufferState)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotifyThanksShowing, bool showing)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, SlideRetrievalStatus, GetSlideRetrievalStatus)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, SlideRetrievalStatus, get_mostRecentSlideRetrievalStatus)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_mostRecentSlideRetrievalStatus, SlideRetrievalStatus value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_projectCompleted)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_projectCompleted, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_currentSlideIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_currentSlideIndex, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetClassificationCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetJSON)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetSavedDataSetID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetfirstTimeSeenDataSet)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetfirstTimeSeenDataSet, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_slideDownloadsInProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_slideDownloadsInProgress, int32_t value)

    // The requests of the service (CelManagerProtocol.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, PostSignUp, lintra::String* username,
                          lintra::String* email, lintra::String* password)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, PostLogin, lintra::String* username,
                          lintra::String* email, lintra::String* password)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, PostLogOut, lintra::String* username,
                          lintra::String* email, lintra::String* password)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, GetProject)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DoGetProjectAfterDelay)

    // Host files and datasets (CelManagerDatasets.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, LoadStartupJson)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ParseStartupJson, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsJSONGood)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, CellaraGroupDef*, GetCellaraGroupByName, lintra::String* name,
                          lintra::List<CellaraGroupDef*>* groups)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ActivateNewDataset, TextArray aws_group_name,
                          TextArray aws_group_id, int32_t highest_valid_priority_index_found, int32_t& bufferIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, FullyClearCachesForNewDataSet, TextArray aws_group_id,
                          int32_t highest_valid_priority_index_found)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NotifyNewDatasetDownloadAttemptComplete, bool successful)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, ConstructControlSlideUrl, int32_t oneBasedIndex,
                          lintra::String* slideType)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, ConstructControlSlideUrlFromSlideId,
                          lintra::String* slideId)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, GetSubjects, int32_t count,
                          int32_t bufferIndex, bool forceActivationOfNewDatasetsEvenIfInAnalysis)

    // The slide buffer (CelManagerBuffer.cpp).
    // The subject step of GetSubjects, once the dataset is the current one: a control slide or
    // a subject of the active group, and then its image.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, RetrieveSubject, int32_t count,
                          int32_t bufferIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RunBufferChecks)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ForceRunBufferChecks)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, DownloadSlide, lintra::String* id,
                          lintra::String* workflowID, lintra::String* cellaraID, lintra::String* url, int32_t bufferIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetAndSetFirstCleanBufferSlotForAnalysis)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, HasCleanBufferSlotForAnalysis)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetActiveSlideID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetActiveSlideWorkflowID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetActiveSlideCellaraID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetActiveSlideIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetActiveSlideIndex, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MoveToNextSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsCurrentSlideClean)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsSlideClean, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsSlideCleanLog, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCurrentSlideDirty)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetSlideIDAtIndex, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetSlideStatusAtIndex, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetSlideStatusAtIndex, lintra::String* s, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetFirstDirtyBufferSlotForNewImage)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetAllSlideIDs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, SlideIsAControlSlide, lintra::String* slideId)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetBufferSize)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetEmptyIndicator)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetReadyIndicator)

    // Classifications (CelManagerClassifications.cpp). A classification is written to the
    // offline buffer and saved before its post goes out, and the one that post sent is removed
    // when the service has it; a buffer tick that finds the slide buffer full resends the first
    // buffered one whose post is not in flight.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, PostClassification,
                          lintra::String* image_id, lintra::String* workflow_id, lintra::String* a1, lintra::String* a2,
                          lintra::String* a3, lintra::String* a4, lintra::String* a5, bool offline)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RunOfflineSubmissionChecks)

    // Recent slides, rewards and control slides (CelManagerRewards.cpp). Each finished slide is
    // remembered under its reward slot; the reward tick compares the community's totals with the
    // player's answers, one entry per slot and tick; the world map collects the matched ones.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ConstructAndAddRecentSlideEntry, TextArray answers)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddToRecents, lintra::String* str)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetAllRecentSlidesStored)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RunRewardChecks)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, CheckRecentsSlotForRewardRequirement, int32_t iteratorIndex,
                          int32_t bufferIndex, lintra::String* slideId)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, ShouldRecentSlideEntryReceiveHistogramCheck, lintra::String* slide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, ShouldRecentSlideEntryBeCheckedForReward, lintra::String* slide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, GetHistogram,
                          lintra::String* answersString, lintra::String* celId, int32_t slot)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ChangeStatusOfRecentSlide, lintra::String* newCode,
                          lintra::String* answersString, lintra::String* celId, int32_t slot)
    // The slot's reward entries, each followed by ",", taken out of it; "FeckAll" when it has none.
    // The game state is saved at once.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetRewardForTile, int32_t slot)
    // The same hand-over without the save: the world map takes its five slots and counts their
    // droplets before one save holds both, so that a program killed in between loses nothing.
    lintra::String* TakeRewardForTile(int32_t slot);
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ObtainControlSlideBestAnswers, Json::JsonNode* jsonData,
                          int32_t zeroBasedControlSlideNumber)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetControlSlideAnswersForZeroBasedControlSlideIndex, int32_t index,
                          lintra::String* answersString)
    // The known answer of the control slide to the question: 0 past question 5, -100 when none
    // is known.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, GetAnswerForControlSlide, int32_t questionIndex,
                          lintra::String* controlSlideFullId)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, GetControlSlideNumber, lintra::String* slideId)
    // The known answers live in one static of the class, so that the game state can save and
    // restore them whether or not the client exists yet.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetControlSlideAnswersFromPrefsString, lintra::String* prefsString)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, GetControlSlideAnswersPrefsString)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, DoControlSlideAnswersExist)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, ClearControlSlideAnswers)

    // Helpers of the client's coroutines.
    // A request of the client under its request name: to the test address while the
    // connection override is on.
    CelRequest* StartRequest(lintra::String* url, KestoEngine::WWWForm* form, CelAddressRule rule, const char* name);
    // The retrieval status after a failed step: HadNoConnection while offline, else Failure.
    SlideRetrievalStatus FailedStepStatus();
    // Whether the scene loaded last is the named one.
    static bool IsLoadedScene(lintra::String* name);
    // A slot index the callers may use; an index outside 0 to 49 is logged.
    bool IsSlotIndex(int32_t index, const char* caller);
    // The image file of slot i: the persistent data folder + "/" + i + ".jpg".
    static lintra::String* SlideImagePath(int32_t index);
    static void LogLine(const std::string& message, int32_t logType);
    void RequestInProgress(const std::string& description);
    void RequestFinished(const std::string& description);
};

// The 50 entries of a stored slide list (joined by ","): element i, or "" when the list is
// shorter (`missing` for statuses); elements past the 50th are dropped.
TextArray SplitSlideList(lintra::String* stored, const char* missing);
} // namespace Game
