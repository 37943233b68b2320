// The game host's files and the dataset choice of the classification client: the start-up
// tuning file, the service's groups and the host's dataset list, the choice of the dataset
// with the smallest priority whose group is active with slides, and the activation of a new
// dataset with the download of its question configuration and images.
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Analysis/CellaraGroupDef.h"
#include "Game/Analysis/KelmoGroupDef.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Services/ClassificationSettings.h"
#include "ScriptingAPI/Application/Application.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using System::Collections::IteratorBlock;

// The choice starts above every priority a list holds.
constexpr int32_t kNoPriority = 99999;

// Ends a step of the retrieval that failed: the status by the connection, the error lines, the
// request's end and the dataset download's end.
void FailStep(CelManager* self, const std::string& errorLine, int32_t errorType, CelRequest* request,
              const char* finishedName)
{
    self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
    self->LogLine(errorLine, errorType);
    if (request != nullptr)
        self->LogLine("Headers: " + GameUtf8(request->HeadersForLog()), 4);
    self->RequestFinished(finishedName);
    self->NotifyNewDatasetDownloadAttemptComplete(false);
}

std::string PictureLoadLine(const PictureStep& step, const std::string& address)
{
    static constexpr const char* kLoading[] = {"[Dataset] Loading AWS image (", "[Dataset] Loading AWS help image (",
                                               "[Dataset] Loading AWS answer image ("};
    return kLoading[static_cast<int>(step.kind)] + address + ")...";
}

std::string PictureErrorLine(const PictureStep& step, const std::string& error)
{
    switch (step.kind)
    {
    case PictureKind::Question:
        return "AWS question image [" + std::to_string(step.question) + "] error: " + error;
    case PictureKind::Help:
        return "AWS help image [" + std::to_string(step.question) + "] error: " + error;
    case PictureKind::Answer:
        break;
    }
    return "AWS answer image [" + std::to_string(step.answer) + "] for Q" + std::to_string(step.question) +
           " error: " + error;
}

constexpr const char* kPictureSaved[] = {"AWS image saved.", "AWS help image saved.", "AWS button image saved."};
constexpr const char* kPictureFinished[] = {"AWS question image error", "AWS help image error", "AWS answer image error"};

IteratorBlock StartupSteps(CelManager* self)
{
    self->LogLine("GetStartupJson, URL: " + GameUtf8(CelRequest::AddressForLog(self->STARTUP_JSON_URL)), 5);
    CelRequest* request = self->StartRequest(self->STARTUP_JSON_URL, nullptr, CelAddressRule::Web, "GetStartupJson");
    while (!request->IsDone())
        co_yield nullptr;
    if (request->Failed())
    {
        self->RequestFinished("StartupJson error");
        self->LogLine("GetStartupJson error: " + GameUtf8(request->get_error()), 1);
        request->Dispose();
        co_return;
    }
    lintra::String* text = request->get_text();
    request->Dispose();
    self->LogLine("GetStartupJson successful. Text: " + GameUtf8(text), 0);
    self->ParseStartupJson(text);
    self->RequestFinished("StartupJson successful");
}

// The dataset's configuration, then its pictures one at a time; the configuration is held only
// once every picture is stored.
IteratorBlock DatasetContentSteps(CelManager* self, KelmoGroupDef* dataset)
{
    const std::string folder = GameUtf8(dataset->configUrl);
    lintra::String* address = GameText(folder + GameUtf8(dataset->name) + ".json");
    self->LogLine("GetAwsConfig, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    CelRequest* request = self->StartRequest(address, nullptr, CelAddressRule::Web, "GetSubjects_GetAwsConfig");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* configuration = JsonAnswer(request, failure);
    if (configuration != nullptr)
        configuration = ConfigurationQuestions(configuration, failure);
    if (configuration == nullptr)
    {
        self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
        self->LogLine("Get AWS config error: " + failure, 2);
        self->NotifyNewDatasetDownloadAttemptComplete(false);
        self->RequestFinished("AWS config error");
        request->Dispose();
        co_return;
    }
    lintra::String* text = request->get_text();
    request->Dispose();
    self->LogLine("GetSubjects_GetAwsConfig successful.", 0);
    self->awsImagesLoaded = 0;
    self->awsImagesTotal = CountedPictures(configuration);
    self->LogLine("Total images in AWS content download: " + std::to_string(self->awsImagesTotal), 4);
    const std::string storage = GameUtf8(KestoEngine::Application::get_persistentDataPath());
    for (const PictureStep& step : PictureSteps(configuration))
    {
        const std::string& value = step.value;
        lintra::String* pictureAddress = GameText(folder + "images/" + value);
        self->LogLine(PictureLoadLine(step, GameUtf8(CelRequest::AddressForLog(pictureAddress))), 5);
        CelRequest* picture = self->StartRequest(pictureAddress, nullptr, CelAddressRule::Web, "GetSubjects_GetAwsConfig");
        self->currentDatasetRequest = picture->www;
        while (!picture->IsDone())
            co_yield nullptr;
        std::string error = picture->Failed() ? GameUtf8(picture->get_error()) : std::string();
        if (error.empty() && !IsPlainPictureName(value))
            error = "the picture's name \"" + value + "\" leads outside the data folder";
        if (error.empty())
            error = StorePicture(picture->get_bytes(), GameText(storage + "/" + value), false);
        picture->Dispose();
        self->currentDatasetRequest = nullptr;
        const int kind = static_cast<int>(step.kind);
        if (!error.empty())
        {
            self->LogLine(PictureErrorLine(step, error), 2);
            self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
            self->RequestFinished(kPictureFinished[kind]);
            self->NotifyNewDatasetDownloadAttemptComplete(false);
            co_return;
        }
        self->LogLine(kPictureSaved[kind], 0);
        ++self->awsImagesLoaded;
    }
    self->awsJSON = text;
    self->LogLine("Set awsJSON: " + GameUtf8(text), 4);
    self->LogLine("AWS data download finished", 0);
    self->RequestFinished("AWS data TX finished");
    self->NotifyNewDatasetDownloadAttemptComplete(true);
}

lintra::String* DatasetListAddress(CelManager* self)
{
    switch (self->_awsDatasetVersion)
    {
    case AwsDatasetVersion::Simple:
        return self->AWS_SIMPLE;
    case AwsDatasetVersion::Dev:
        return self->AWS_DEV;
    case AwsDatasetVersion::Production:
        break;
    }
    return self->AWS_PROD;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return System::StringMembers::Equals(System::StringMembers::ToLower(GameText(a)), System::StringMembers::ToLower(GameText(b)));
}

IteratorBlock SubjectsSteps(CelManager* self, int32_t count, int32_t bufferIndex, bool forceActivation)
{
    self->_mostRecentSlideRetrievalStatus = SlideRetrievalStatus::InProgress;
    self->AWS_URL = DatasetListAddress(self);

    // The service's groups.
    lintra::String* groupsAddress = GameText(GameUtf8(self->str_domain) + CelManager::kProjectPath + "/groups");
    self->LogLine("GetSubjects_GetGroups, URL: " + GameUtf8(CelRequest::AddressForLog(groupsAddress)), 5);
    CelRequest* request = self->StartRequest(groupsAddress, nullptr, CelAddressRule::Service, "GetSubjects_GetGroups");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    if (answer == nullptr)
    {
        FailStep(self, "GetSubjects_GetGroups error: " + failure, 1, request, "GetGroups error");
        request->Dispose();
        co_return;
    }
    request->Dispose();
    self->LogLine("GetSubjects_GetGroups successful.", 0);
    auto* groups = lintra::List<CellaraGroupDef*>::New();
    std::vector<CandidateGroup> candidateGroups;
    const bool groupsRead = ReadServiceGroups(answer, groups, candidateGroups, failure);
    for (int32_t i = 0; i < groups->get_Count(); ++i)
        self->LogLine("Group: " + GameUtf8(groups->get_Item(i)->ToString()), 4);
    if (!groupsRead)
    {
        FailStep(self, "GetSubjects_GetGroups error: " + failure, 1, nullptr, "GetGroups error");
        co_return;
    }

    // The host's dataset list.
    self->LogLine("GetSubjects_GetAwsDataSets, URL: " + GameUtf8(CelRequest::AddressForLog(self->AWS_URL)), 5);
    request = self->StartRequest(self->AWS_URL, nullptr, CelAddressRule::Web, "GetSubjects_GetAwsDataSets");
    while (!request->IsDone())
        co_yield nullptr;
    answer = JsonAnswer(request, failure);
    if (answer == nullptr)
    {
        FailStep(self, "GetSubjects_GetAwsDataSets error: " + failure, 1, request, "GetAwsDataSets error");
        request->Dispose();
        co_return;
    }
    request->Dispose();
    self->LogLine("GetSubjects_GetAwsDataSets successful.", 0);
    auto* records = lintra::List<KelmoGroupDef*>::New();
    auto* datasets = lintra::List<KelmoGroupDef*>::New();
    const bool listRead = ReadDatasetList(answer, records, datasets, failure);
    for (int32_t i = 0; i < records->get_Count(); ++i)
        self->LogLine("Group: " + GameUtf8(records->get_Item(i)->ToString()), 4);
    if (!listRead)
    {
        FailStep(self, "GetSubjects_GetAwsDataSets error: " + failure, 1, nullptr, "GetAwsDataSets error");
        co_return;
    }
    if (datasets->get_Count() == 0)
    {
        self->LogLine("No datasets found.", 3);
        self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
        self->RequestFinished("No datasets found.");
        self->NotifyNewDatasetDownloadAttemptComplete(false);
        co_return;
    }

    // The choice: the smallest priority among datasets whose group is a candidate group, the
    // earlier one on a tie.
    int32_t best = kNoPriority;
    int32_t chosen = -1;
    for (int32_t d = 0; d < datasets->get_Count(); ++d)
    {
        KelmoGroupDef* dataset = datasets->get_Item(d);
        const std::string name = GameUtf8(dataset->name);
        GameLog("Checking '" + name + "'");
        GameLog("Checking whether priority " + std::to_string(dataset->priority) + " of " + name +
                " is better than current, " + std::to_string(best) + ".");
        if (dataset->priority >= best)
            continue;
        bool matched = false;
        for (size_t g = 0; g < candidateGroups.size(); ++g)
            if (SameIgnoringCase(candidateGroups[g].id, GameUtf8(dataset->id)))
            {
                GameLog("Match found: aws_group_id[" + std::to_string(d) + "]=" + GameUtf8(dataset->id) + ", group_id[" +
                        std::to_string(g) + "]=" + candidateGroups[g].id);
                matched = true;
            }
        if (matched)
        {
            best = dataset->priority;
            chosen = d;
            GameLog("Setting " + name + " to highest priority, for now.");
        }
        else
            GameLog(name + " doesn't match any groups in the Cellara set.");
    }
    self->LogLine("highest_valid_priority_value_found (index " + std::to_string(chosen) + "): " + std::to_string(best), 4);
    KelmoGroupDef* choice = chosen >= 0 ? datasets->get_Item(chosen) : nullptr;
    CellaraGroupDef* group = choice != nullptr ? CelManager::GetCellaraGroupByName(choice->name, groups) : nullptr;
    if (choice != nullptr)
        self->LogLine("Priority group (Kelmo): " + GameUtf8(choice->ToShortString()), 4);
    else
        self->LogLine("Priority group (Kelmo) missing.", 2);
    if (group != nullptr)
        self->LogLine("Priority group (Cellara): " + GameUtf8(group->ToShortString()), 4);
    else
        self->LogLine("Priority group (Cellara) missing.", 2);
    if (choice == nullptr)
    {
        self->LogLine("No dataset of the list draws on an active group with slides.", 3);
        self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
        self->RequestFinished("No dataset matches a group");
        self->NotifyNewDatasetDownloadAttemptComplete(false);
        co_return;
    }

    // The same dataset, or a new one.
    const bool good = self->IsJSONGood();
    if (!good)
        self->LogLine("AWS JSON missing or never previously been obtained - must retrieve new dataset.", 6);
    if (System::StringMembers::Equals(choice->id, self->currentGroupID) && good)
    {
        self->LogLine("Using same dataset: " + GameUtf8(choice->name), 4);
        self->lastSelectedDatasetName = choice->name;
        self->StartCoroutine(self->RetrieveSubject(count, bufferIndex));
        co_return;
    }
    if (self->awsSupportContentDownloadInProgress)
    {
        self->LogLine("Can't obtain slides just now - a support content download is in progress.", 3);
        self->RequestFinished("GetSubjects (awsSupportContentDownloadInProgress==true)");
        co_return;
    }
    self->LogLine((good ? "New dataset required: " : "Refreshed dataset required because JSON wasn't good: ") +
                      GameUtf8(choice->name),
                  6);
    const bool cached = self->HasCleanBufferSlotForAnalysis();
    self->LogLine(std::string("Cached slides exist: ") + BoolText(cached), 4);
    if (CelManager::IsLoadedScene(GameText(CelManager::kAnalysisSceneName)) && !forceActivation && cached)
    {
        self->RequestFinished("awaitingNewDatasetActivation set to true, but can't yet activate");
        self->awaitingNewDatasetActivation = true;
        co_return;
    }
    TextArray names = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), datasets->get_Count());
    TextArray ids = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), datasets->get_Count());
    for (int32_t d = 0; d < datasets->get_Count(); ++d)
    {
        names->At(d) = datasets->get_Item(d)->name;
        ids->At(d) = datasets->get_Item(d)->id;
    }
    self->ActivateNewDataset(names, ids, chosen, bufferIndex);
    self->StartCoroutine(DatasetContentSteps(self, choice));
}
} // namespace

System::Collections::IEnumerator* CelManager::LoadStartupJson()
{
    return StartupSteps(this);
}

void CelManager::ParseStartupJson(lintra::String* text)
{
    Json::JsonNode* root = Json::JsonNode::Parse(text);
    if (root->get_Error() != nullptr || root->get_Count() == 0)
    {
        LogLine("GetStartupJson error: the start-up file is not a JSON object", 1);
        return;
    }
    _projectCompleted = Child(root, "projectCompleted")->get_AsBool();
    Child(root, "analysisForceShowPanel")->get_Value();
    int32_t cache = 0;
    int32_t display = 0;
    WholeNumber(root, "firstAdCacheTimeSeconds", cache);
    WholeNumber(root, "firstAdDisplayTimeSeconds", display);
    Json::JsonNode* link = Child(root, "sharedAppPageLink");
    if (!link->get_IsNull() && GameManager::instance != nullptr)
        GameManager::instance->sharedAppPageLink = link->get_Value();
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    int32_t completions = 0;
    const bool hasCompletions = WholeNumber(root, "ratePopupLevelCompletionsRequired", completions);
    if (hasCompletions)
        ConfigParams::ratePopupLevelCompletionsRequired = completions;
    int32_t remind = 0;
    const bool hasRemind = WholeNumber(root, "ratePopupRemindTimeMinutes", remind);
    if (hasRemind)
        ConfigParams::ratePopupRemindTimeMinutes = remind;
    GameLog("From StartupJson - firstAdCacheTimeSeconds=" + std::to_string(cache) +
            "=firstAdDisplayTimeSeconds: " + std::to_string(display));
    if (!link->get_IsNull())
        GameLog("From StartupJson - sharedAppPageLink: " + GameUtf8(link->get_Value()));
    else
        GameLog("No 'sharedAppPageLink' found in StartupJson");
    if (hasCompletions)
        GameLog("Setting ratePopupLevelCompletionsRequired from startup JSON: " + std::to_string(completions));
    if (hasRemind)
        GameLog("Setting ratePopupRemindTimeMinutes from startup JSON: " + std::to_string(remind));
    if (ChartboostHandler::instance != nullptr)
        ChartboostHandler::instance->Configure(cache, display);
}

bool CelManager::IsJSONGood()
{
    return awsJSON != nullptr && awsJSON->length > 10;
}

CellaraGroupDef* CelManager::GetCellaraGroupByName(lintra::String* name, lintra::List<CellaraGroupDef*>* groups)
{
    for (int32_t i = 0; i < groups->get_Count(); ++i)
        if (SameIgnoringCase(GameUtf8(groups->get_Item(i)->name), GameUtf8(name)))
            return groups->get_Item(i);
    return nullptr;
}

void CelManager::ActivateNewDataset(TextArray aws_group_name, TextArray aws_group_id,
                                    int32_t highest_valid_priority_index_found, int32_t& bufferIndex)
{
    lastSelectedDatasetName = aws_group_name->At(highest_valid_priority_index_found);
    currentGroupID = aws_group_id->At(highest_valid_priority_index_found);
    if (GameManager::instance != nullptr)
        GameManager::instance->awsSupportContentDownloadedForCurrentDataset = false;
    awsSupportContentDownloadInProgress = true;
    bufferIndex = 0;
    // The old dataset's questions must not be asked of the new group's slides: until the new
    // configuration is whole, none is held (and none saved), so a failed download is retried.
    awsJSON = System::StringMembers::Empty();
    FullyClearCachesForNewDataSet(aws_group_id, highest_valid_priority_index_found);
    firstTimeSeenDataSet = true;
    awsDatasetLoadingInfoText = System::StringMembers::Empty();
}

void CelManager::FullyClearCachesForNewDataSet(TextArray aws_group_id, int32_t highest_valid_priority_index_found)
{
    LogLine("FullyClearCachesForNewDataSet", 3);
    if (GameManager* state = GameManager::instance)
    {
        state->numControlSlidesQueued = 0;
        state->set_numControlSlidesCompleted(0);
    }
    ClearControlSlideAnswers();
    currentGroupID = aws_group_id->At(highest_valid_priority_index_found);
    for (int32_t i = 0; i < SLIDE_BUFFER_SIZE; ++i)
        slideStatus->At(i) = GameText(SLIDE_BUFFER_ITEM_STATE_EMPTY);
    if (GameManager* state = GameManager::instance)
        for (int32_t slot = 0; slot < kRecentSlideSlots; ++slot)
            state->ResetCellaraRecentSlides(slot);
    SaveBufferState();
}

void CelManager::NotifyNewDatasetDownloadAttemptComplete(bool successful)
{
    LogLine(std::string("NotifyNewDatasetDownloadAttemptComplete(") + BoolText(successful) + ")", 4);
    awaitingNewDatasetActivation = false;
    awsSupportContentDownloadInProgress = false;
    if (successful && GameManager::instance != nullptr)
        GameManager::instance->awsSupportContentDownloadedForCurrentDataset = true;
}

lintra::String* CelManager::ConstructControlSlideUrl(int32_t oneBasedIndex, lintra::String* slideType)
{
    return GameText(GameUtf8(Kits::ClassificationSettings::get_hostDataURL()) + GameUtf8(slideType) + "/control/control" +
                    std::to_string(oneBasedIndex) + ".json");
}

lintra::String* CelManager::ConstructControlSlideUrlFromSlideId(lintra::String* slideId)
{
    return ConstructControlSlideUrl(std::max(GetControlSlideNumber(slideId), 0), lastSelectedDatasetName);
}

System::Collections::IEnumerator* CelManager::GetSubjects(int32_t count, int32_t bufferIndex,
                                                          bool forceActivationOfNewDatasetsEvenIfInAnalysis)
{
    return SubjectsSteps(this, count, bufferIndex, forceActivationOfNewDatasetsEvenIfInAnalysis);
}
} // namespace Game
