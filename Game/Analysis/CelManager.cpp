#include "Game/Analysis/CelManager.h"

#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/FirstInstance.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Services/ClassificationSettings.h"
#include "Kits/Services/ServiceSettings.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
static const lintra::ClassDefinition& s_SlideRetrievalStatus = lintra::DefineValueType<SlideRetrievalStatus>(
    "Assembly-CSharp.dll", "", "SlideRetrievalStatus", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_FailurePanel = lintra::DefineValueType<FailurePanel>(
    "Assembly-CSharp.dll", "", "FailurePanel", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_SlideRetrievalStatusNames = System::EnumMembers::DefineNames<SlideRetrievalStatus>(
    {{"InProgress", SlideRetrievalStatus::InProgress},
     {"Okay", SlideRetrievalStatus::Okay},
     {"HadNoConnection", SlideRetrievalStatus::HadNoConnection},
     {"Failure", SlideRetrievalStatus::Failure},
     {"NeverAttempted", SlideRetrievalStatus::NeverAttempted}});
static const bool s_FailurePanelNames = System::EnumMembers::DefineNames<FailurePanel>(
    {{"Oops", FailurePanel::Oops},
     {"NoConnection", FailurePanel::NoConnection},
     {"ProjectCompleted", FailurePanel::ProjectCompleted},
     {"None", FailurePanel::None}});

// clang-format off
LINTRA_CLASS(CelManager, "Assembly-CSharp.dll", "", "CelManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(forceShowAnalysisUiPanel, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(controlSlideAnswers, lintra::kFieldPublic)
    LINTRA_LITERAL(SLIDE_BUFFER_SIZE, int32_t, lintra::kFieldPublic)
    LINTRA_LITERAL(MAX_RECENT_SLIDES_TO_REMEMBER, int32_t, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

CelManager* CelManager::instance = nullptr;
TextArray CelManager::controlSlideAnswers = nullptr;
FailurePanel CelManager::forceShowAnalysisUiPanel = FailurePanel::None;

namespace
{
// The requests the connection override sends to the test address, by their request names.
constexpr const char* kRequestNames[] = {
    "GetStartupJson",           "GetHistogram",           "PostSignUp",
    "PostLogin",                "PostLogOut",             "PostClassification",
    "GetProject",               "DownloadSlide",          "GetSubjects_GetGroups",
    "GetSubjects_GetAwsDataSets", "GetSubjects_GetAwsConfig", "GetSubjects_GetSubject",
};

// Tags of the client's log lines by log type.
constexpr const char* kLogTags[] = {"[Analysis:g] ", "[Analysis:r] ", "[Analysis:r] ", "[Analysis:y] ",
                                    "[Analysis] ",   "[Analysis:o] ", "[Analysis:b] "};

// The per-scene caps of slides fetched outside the analysis scene, by device quality.
struct QualityCap
{
    const char* quality;
    int32_t slides;
};
constexpr QualityCap kQualityCaps[] = {{"Low", 8}, {"Medium", 20}, {"High", 40}};

GameManager* State()
{
    return GameManager::instance;
}

bool Reachable()
{
    return KestoEngine::Application::get_internetReachability() != KestoEngine::NetworkReachability::NotReachable;
}

lintra::String* JoinSlots(TextArray slots)
{
    return System::StringMembers::Join(GameText(","), slots);
}
} // namespace

TextArray SplitSlideList(lintra::String* stored, const char* missing)
{
    TextArray slots = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), CelManager::SLIDE_BUFFER_SIZE);
    lintra::ArrayOf<lintra::String*>* parts =
        System::StringMembers::Split(stored != nullptr ? stored : System::StringMembers::Empty(), u',');
    for (int32_t i = 0; i < CelManager::SLIDE_BUFFER_SIZE; ++i)
    {
        lintra::String* part = i < parts->Length() ? parts->At(i) : nullptr;
        slots->At(i) = System::StringMembers::IsNullOrEmpty(part) ? GameText(missing) : part;
    }
    return slots;
}

void CelManager::ctor()
{
    runBackgroundRoutines = true;
    connectivity_check_interval = 2.0f;
    signup_main_timer = 2.0f;
    signup_main_interval = 2.0f;
    buffer_main_timer = 3.0f;
    buffer_main_interval = 4.0f;
    reward_main_interval = 3.0f;
    _mostRecentSlideRetrievalStatus = SlideRetrievalStatus::NeverAttempted;
    _awsDatasetVersion = AwsDatasetVersion::Production;
    requestTimeoutSeconds = Kits::ClassificationSection::kDefaultRequestTimeoutSeconds;
    for (lintra::String** text : {&str_domain, &STARTUP_JSON_URL, &AWS_PROD, &AWS_DEV, &AWS_SIMPLE, &AWS_URL, &username,
                                  &password, &api_key, &user_id, &awsDatasetLoadingInfoText, &lastSelectedDatasetName,
                                  &currentGroupID, &awsJSON, &lastDataSetID})
        *text = System::StringMembers::Empty();
    slideID = SplitSlideList(nullptr, "");
    slideWorkflowID = SplitSlideList(nullptr, "");
    slideCellaraID = SplitSlideList(nullptr, "");
    slideStatus = SplitSlideList(nullptr, SLIDE_BUFFER_ITEM_STATE_EMPTY);
    postsInFlight = lintra::List<lintra::String*>::New();
}

void CelManager::Awake()
{
    LINTRA_FRAME_AT(&CelManager::Awake, "CelManager.cs", 1);
    get_transform()->set_parent(nullptr);
    KeepFirstInstance(instance, this);
}

void CelManager::Start()
{
    LINTRA_FRAME_AT(&CelManager::Start, "CelManager.cs", 2);
    Init();
}

void CelManager::Init()
{
    LINTRA_FRAME_AT(&CelManager::Init, "CelManager.cs", 3);
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    str_domain = ConfigParams::useCellaraLiveApi ? Kits::ClassificationSettings::get_liveBaseURL()
                                                 : Kits::ClassificationSettings::get_devBaseURL();
    const std::string host = GameUtf8(Kits::ClassificationSettings::get_hostDataURL());
    STARTUP_JSON_URL = GameText(host.empty() ? std::string() : host + "startup.json");
    AWS_PROD = GameText(host.empty() ? std::string() : host + "datasets.json");
    AWS_DEV = GameText(host.empty() ? std::string() : host + "datasets-dev.json");
    AWS_SIMPLE = GameText(host.empty() ? std::string() : host + "datasets-simple.json");
    password = Kits::ClassificationSettings::get_password();
    requestTimeoutSeconds = Kits::ClassificationSettings::get_requestTimeoutSeconds();

    requestsToForceFail = CelRequestFlags::New();
    for (const char* name : kRequestNames)
        requestsToForceFail->set_Item(GameText(name), true);

    connectedAtLastConnectivityCheck = !connectionOverride && Reachable();

    username = GameText("VAEL-" + GameUtf8(KestoEngine::SystemInfo::get_deviceUniqueIdentifier()));
    LogLine("Username: " + GameUtf8(username), 4);

    if (GameManager* state = State())
    {
        currentGroupID = state->GetCellaraLastGroupID();
        _currentSlideIndex = state->GetCellaraCurrentSlideIndex();
        lastDataSetID = state->GetCellaraDataSetID();
        slideID = SplitSlideList(state->GetCellaraSlideIDs(), "");
        slideStatus = SplitSlideList(state->GetCellaraSlideStatus(), SLIDE_BUFFER_ITEM_STATE_EMPTY);
        slideWorkflowID = SplitSlideList(state->GetCellaraSlideWorkflowIDs(), "");
        slideCellaraID = SplitSlideList(state->GetCellaraSlideCellaraIDs(), "");
        api_key = state->GetCellaraAPIKey();
        awsJSON = state->GetAWSJSON();
        LogLine("currentGroupID: " + GameUtf8(currentGroupID), 6);
        recentPointerForAdding = state->GetRecentBufferPointer();
        firstTimeSeenDataSet = state->GetfirstTimeSeenDataSet();
        set_awsDatasetVersion(state->awsDatasetVersion);
    }
    else
        GameWarning("[Analysis] The classification client found no game state; it starts with an empty buffer.");
    if (_currentSlideIndex < 0 || _currentSlideIndex >= SLIDE_BUFFER_SIZE)
        _currentSlideIndex = 0;
    for (lintra::String** text : {&currentGroupID, &lastDataSetID, &api_key, &awsJSON})
        if (*text == nullptr)
            *text = System::StringMembers::Empty();

    StartCoroutine(LoadStartupJson());
    StartCoroutine(GetProject());

    if (GameManager* state = State())
        for (const QualityCap& cap : kQualityCaps)
            if (GameUtf8(state->Quality) == cap.quality)
                ConfigParams::maxSlidesCachedPerScene = cap.slides;
}

void CelManager::Update()
{
    if (!runBackgroundRoutines)
        return;
    if (KestoEngine::Input::GetKey(KestoEngine::KeyCode::LeftShift) && KestoEngine::Input::GetKeyDown(KestoEngine::KeyCode::C))
    {
        connectionOverride = !connectionOverride;
        LogLine(std::string("connectionOverride: ") + BoolText(connectionOverride), 4);
    }
    const float frameTime = KestoEngine::Time::get_deltaTime();
    connectivity_check_timer += frameTime;
    if (connectivity_check_timer > connectivity_check_interval)
    {
        connectivity_check_timer = 0.0f;
        CheckInternetConnectivity();
    }
    signup_main_timer += frameTime;
    buffer_main_timer += frameTime;
    reward_main_timer += frameTime;

    if (signup_main_timer > signup_main_interval && !logged_in && !_callingWWW && !connectionOverride && Reachable())
    {
        SetWebRequestInProgress(GameText("PostSignUp"));
        signup_main_timer = 0.0f;
        StartCoroutine(PostSignUp(username, GameText(GameUtf8(username) + GameUtf8(Kits::ClassificationSettings::get_emailDomain())),
                                  password));
    }
    if (reward_main_timer > reward_main_interval && !_callingWWW && !connectionOverride && Reachable())
    {
        reward_main_timer = 0.0f;
        RunRewardChecks();
    }
    if (buffer_main_timer > buffer_main_interval)
    {
        buffer_main_timer = 0.0f;
        if (awsSupportContentDownloadInProgress)
        {
            LogLine("Support content download in progress - can't obtain slides at the moment.", 4);
            return;
        }
        lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
        const bool inAnalysis = IsLoadedScene(GameText(kAnalysisSceneName));
        if (!inAnalysis && slidesCachedThisScene >= ConfigParams::maxSlidesCachedPerScene)
        {
            LogLine("Maximum number of slides cached this scene (" + std::to_string(slidesCachedThisScene) + ").", 4);
            return;
        }
        if (IsLoadedScene(ConfigParams::reversiSceneName) || connectionOverride || !Reachable() || _callingWWW)
            return;
        if (analysisThanksPanelShowing && inAnalysis)
        {
            LogLine("Can't run buffer checks - analysis thanks panel is showing.", 3);
            return;
        }
        SetWebRequestInProgress(GameText("Routine RunBufferChecks"));
        RunBufferChecks();
    }
}

void CelManager::NotifySceneChanged(lintra::String*)
{
    if (instance != nullptr)
        instance->slidesCachedThisScene = 0;
}

void CelManager::Log(lintra::String* message, int32_t logType)
{
    if (logType < 0 || logType >= static_cast<int32_t>(std::size(kLogTags)))
        return;
    lintra::String* line = Kits::ClassificationSettings::MaskSecrets(
        System::StringMembers::Concat(GameText(kLogTags[logType]), message));
    // The account's key lives in the save only.
    if (instance != nullptr && !System::StringMembers::IsNullOrEmpty(instance->api_key))
        line = System::StringMembers::Replace(line, instance->api_key, GameText("***"));
    KestoEngine::Debug::Log(line);
}

void CelManager::LogLine(const std::string& message, int32_t logType)
{
    Log(GameText(message), logType);
}

void CelManager::SetWebRequestInProgress(lintra::String* description)
{
    GameLog("[WebRequest] In progress: " + GameUtf8(description));
    _callingWWW = true;
}

void CelManager::SetWebRequestFinished(lintra::String* description)
{
    GameLog("[WebRequest] Finished: " + GameUtf8(description));
    _callingWWW = false;
}

void CelManager::RequestInProgress(const std::string& description)
{
    SetWebRequestInProgress(GameText(description));
}

void CelManager::RequestFinished(const std::string& description)
{
    SetWebRequestFinished(GameText(description));
}

bool CelManager::get_webRequestInProgress()
{
    return _callingWWW;
}

void CelManager::set_webRequestInProgress(bool value)
{
    _callingWWW = value;
}

void CelManager::CheckInternetConnectivity()
{
    const bool reachable = Reachable();
    if (!connectionOverride && reachable && !connectedAtLastConnectivityCheck)
    {
        connectedAtLastConnectivityCheck = true;
        LogLine("Internet connectivity obtained.", 0);
    }
    else if ((connectionOverride || !reachable) && connectedAtLastConnectivityCheck)
    {
        connectedAtLastConnectivityCheck = false;
        LogLine("Internet connectivity lost.", 3);
    }
}

bool CelManager::HasInternetConnectivity()
{
    return !connectionOverride && Reachable();
}

void CelManager::NotifyInternetConnectivityObtained()
{
    LogLine("Internet connectivity obtained.", 0);
}

void CelManager::NotifyInternetConnectivityLost()
{
    LogLine("Internet connectivity lost.", 3);
}

bool CelManager::shouldForceFailRequest(lintra::String*)
{
    return connectionOverride;
}

AwsDatasetVersion CelManager::get_awsDatasetVersion()
{
    return _awsDatasetVersion;
}

void CelManager::set_awsDatasetVersion(AwsDatasetVersion version)
{
    _awsDatasetVersion = version;
    LogLine(std::string("AwsDatasetVersion changed to: ") + AwsDatasetVersionName(version), 4);
}

void CelManager::SaveBufferState()
{
    GameManager* state = State();
    if (state == nullptr)
        return;
    state->SetCellaraSlideIDs(JoinSlots(slideID));
    state->SetCellaraSlideStatus(JoinSlots(slideStatus));
    state->SetCellaraSlideWorkflowIDs(JoinSlots(slideWorkflowID));
    state->SetCellaraSlideCellaraIDs(JoinSlots(slideCellaraID));
    state->SetCellaraDataSetID(lastDataSetID);
    state->SetCellaraCurrentSlideIndex(_currentSlideIndex);
    state->SetCellaraLastGroupID(currentGroupID);
    state->SetAWSJSON(awsJSON);
    state->SetRecentBufferPointer(recentPointerForAdding);
    state->SetfirstTimeSeenDataSet(firstTimeSeenDataSet);
    state->SavePrefs();
}

void CelManager::NotifyThanksShowing(bool showing)
{
    analysisThanksPanelShowing = showing;
}

SlideRetrievalStatus CelManager::GetSlideRetrievalStatus()
{
    return _mostRecentSlideRetrievalStatus;
}

SlideRetrievalStatus CelManager::get_mostRecentSlideRetrievalStatus()
{
    return _mostRecentSlideRetrievalStatus;
}

void CelManager::set_mostRecentSlideRetrievalStatus(SlideRetrievalStatus value)
{
    _mostRecentSlideRetrievalStatus = value;
}

bool CelManager::get_projectCompleted()
{
    return _projectCompleted;
}

void CelManager::set_projectCompleted(bool value)
{
    _projectCompleted = value;
}

int32_t CelManager::get_currentSlideIndex()
{
    return _currentSlideIndex;
}

void CelManager::set_currentSlideIndex(int32_t value)
{
    if (IsSlotIndex(value, "currentSlideIndex"))
        _currentSlideIndex = value;
}

int32_t CelManager::GetClassificationCount()
{
    return classificationCount;
}

lintra::String* CelManager::GetJSON()
{
    return awsJSON;
}

lintra::String* CelManager::GetSavedDataSetID()
{
    return lastDataSetID;
}

bool CelManager::GetfirstTimeSeenDataSet()
{
    return firstTimeSeenDataSet;
}

void CelManager::SetfirstTimeSeenDataSet(bool value)
{
    firstTimeSeenDataSet = value;
}

int32_t CelManager::get_slideDownloadsInProgress()
{
    return _slideDownloadsInProgress;
}

void CelManager::set_slideDownloadsInProgress(int32_t value)
{
    _slideDownloadsInProgress = value;
    LogLine("SlideDownloadsInProgress: " + std::to_string(value), 4);
}

CelRequest* CelManager::StartRequest(lintra::String* url, KestoEngine::WWWForm* form, CelAddressRule rule,
                                     const char* name)
{
    if (shouldForceFailRequest(GameText(name)))
        url = Kits::ClassificationSettings::get_testURL();
    return CelRequest::Start(url, form, rule, requestTimeoutSeconds);
}

SlideRetrievalStatus CelManager::FailedStepStatus()
{
    return connectionOverride || !Reachable() ? SlideRetrievalStatus::HadNoConnection : SlideRetrievalStatus::Failure;
}

bool CelManager::IsLoadedScene(lintra::String* name)
{
    return System::StringMembers::Equals(KestoEngine::Application::get_loadedLevelName(), name);
}

bool CelManager::IsSlotIndex(int32_t index, const char* caller)
{
    if (index >= 0 && index < SLIDE_BUFFER_SIZE)
        return true;
    LogLine(std::string(caller) + ": buffer slot " + std::to_string(index) + " is outside 0 to " +
                std::to_string(SLIDE_BUFFER_SIZE - 1) + ".",
            3);
    return false;
}

lintra::String* CelManager::SlideImagePath(int32_t index)
{
    return GameText(GameUtf8(KestoEngine::Application::get_persistentDataPath()) + "/" + std::to_string(index) + ".jpg");
}

} // namespace Game
