// The slide buffer of the classification client: 50 slots, each a subject's IDs, a status ("0"
// empty or used, "1" ready) and an image file in the persistent data folder. A buffer tick
// fills the first empty slot with a control slide (at most three per dataset) or a subject of
// the active group; the analysis scene takes ready slots out, control slides first.
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>

namespace Game
{
namespace
{
using System::Collections::IteratorBlock;

bool IsStatus(lintra::String* status, const char* value)
{
    return GameUtf8(status) == value;
}

int32_t FirstEmptySlot(CelManager* self)
{
    for (int32_t i = 0; i < CelManager::SLIDE_BUFFER_SIZE; ++i)
        if (IsStatus(self->slideStatus->At(i), CelManager::SLIDE_BUFFER_ITEM_STATE_EMPTY))
            return i;
    return -1;
}

int32_t ControlSlidesCompleted()
{
    return GameManager::instance != nullptr ? GameManager::instance->get_numControlSlidesCompleted() : 0;
}

IteratorBlock SubjectSteps(CelManager* self, int32_t count, int32_t bufferIndex)
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    GameManager* state = GameManager::instance;
    const bool control = ConfigParams::useControlSlides && state != nullptr && state->numControlSlidesQueued <= 2;
    lintra::String* address = nullptr;
    if (control)
    {
        ++state->numControlSlidesQueued;
        address = self->ConstructControlSlideUrl(state->numControlSlidesQueued, self->lastSelectedDatasetName);
        self->LogLine("[Control] numControlSlidesQueued=" + std::to_string(state->numControlSlidesQueued) +
                          ". Retreiving a control slide, URL: " + GameUtf8(CelRequest::AddressForLog(address)),
                      6);
    }
    else
        address = GameText(GameUtf8(self->str_domain) + CelManager::kProjectPath + "/groups/" +
                           EscapeURLComponent(self->currentGroupID) + "/subjects?limit=" + std::to_string(count));
    self->LogLine("GetSubjects_GetSubject, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    CelRequest* request = self->StartRequest(address, nullptr, control ? CelAddressRule::Web : CelAddressRule::Service,
                                             "GetSubjects_GetSubject");
    while (!request->IsDone())
        co_yield nullptr;
    if (!self->IsJSONGood())
    {
        self->_mostRecentSlideRetrievalStatus =
            self->FailedStepStatus() == SlideRetrievalStatus::HadNoConnection ? SlideRetrievalStatus::HadNoConnection
                                                                              : SlideRetrievalStatus::InProgress;
        self->RequestFinished("GetSubject error (no good JSON to work from)");
    }
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    lintra::String* text = answer != nullptr ? request->get_text() : nullptr;
    SubjectRecord subject;
    const SubjectRead read = answer != nullptr ? ReadSubject(answer, text, subject, failure) : SubjectRead::Faulty;
    if (read == SubjectRead::Faulty)
    {
        self->_mostRecentSlideRetrievalStatus = self->FailedStepStatus();
        self->LogLine("GetSubjects_GetSubject error: " + failure, 2);
        self->LogLine("Headers: " + GameUtf8(request->HeadersForLog()), 4);
        request->Dispose();
        self->RequestFinished("GetSubject error");
        co_return;
    }
    request->Dispose();
    self->LogLine("GetSubjects_GetSubject successful: " + GameUtf8(text), 0);
    if (control)
        self->ObtainControlSlideBestAnswers(answer, state->numControlSlidesQueued - 1);
    if (read == SubjectRead::Empty)
    {
        self->LogLine("GetSubject had empty JSON.", 3);
        self->RequestFinished("GetSubject had empty JSON");
        co_return;
    }
    ++self->slidesCachedThisScene;
    // The request in progress stays set: the download ends it.
    self->StartCoroutine(self->DownloadSlide(subject.id, subject.workflowID, subject.cellaraID, subject.image, bufferIndex));
}

IteratorBlock DownloadSteps(CelManager* self, lintra::String* id, lintra::String* workflowID, lintra::String* cellaraID,
                            lintra::String* url, int32_t bufferIndex)
{
    self->LogLine("DownloadSlide, URL: " + GameUtf8(CelRequest::AddressForLog(url)), 5);
    self->set_slideDownloadsInProgress(self->_slideDownloadsInProgress + 1);
    CelRequest* request = self->StartRequest(url, nullptr, CelAddressRule::Web, "DownloadSlide");
    while (!request->IsDone())
        co_yield nullptr;
    self->set_slideDownloadsInProgress(self->_slideDownloadsInProgress - 1);
    // The file is whole before the slot says so; a picture that cannot be stored is a failed
    // download and the slot stays empty.
    std::string failure = request->Failed() ? GameUtf8(request->get_error()) : std::string();
    if (failure.empty())
        failure = StorePicture(request->get_bytes(), CelManager::SlideImagePath(bufferIndex), true);
    request->Dispose();
    if (!failure.empty())
    {
        self->RequestFinished("DownloadSlide error");
        self->_mostRecentSlideRetrievalStatus = SlideRetrievalStatus::Failure;
        self->LogLine("DownloadSlide error: " + failure, 2);
        co_return;
    }
    self->LogLine("DownloadSlide successful. (buffer index " + std::to_string(bufferIndex) + ")", 0);
    self->_mostRecentSlideRetrievalStatus = SlideRetrievalStatus::Okay;
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    if (ConfigParams::garbageCollectAfterSlideSave)
    {
        KestoEngine::Resources::UnloadUnusedAssets();
        lintra::CollectGarbage();
    }
    self->slideID->At(bufferIndex) = id;
    self->slideWorkflowID->At(bufferIndex) = workflowID;
    self->slideCellaraID->At(bufferIndex) = cellaraID;
    self->slideStatus->At(bufferIndex) = GameText(CelManager::SLIDE_BUFFER_ITEM_STATE_READY);
    self->SaveBufferState();
    self->RequestFinished("DownloadSlide successful");
}
} // namespace

void CelManager::RunBufferChecks()
{
    const int32_t slot = FirstEmptySlot(this);
    if (slot < 0)
    {
        RunOfflineSubmissionChecks();
        return;
    }
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    StartCoroutine(GetSubjects(ConfigParams::analysisSlidesToRetrievePerCheck, slot, false));
}

void CelManager::ForceRunBufferChecks()
{
    const int32_t slot = FirstEmptySlot(this);
    if (slot < 0)
        return;
    buffer_main_timer = 0.0f;
    RequestInProgress("ForceRunBufferChecks");
    StartCoroutine(GetSubjects(1, slot, true));
}

System::Collections::IEnumerator* CelManager::RetrieveSubject(int32_t count, int32_t bufferIndex)
{
    return SubjectSteps(this, count, bufferIndex);
}

System::Collections::IEnumerator* CelManager::DownloadSlide(lintra::String* id, lintra::String* workflowID,
                                                            lintra::String* cellaraID, lintra::String* url,
                                                            int32_t bufferIndex)
{
    if (!IsSlotIndex(bufferIndex, "DownloadSlide"))
        bufferIndex = 0;
    return DownloadSteps(this, id, workflowID, cellaraID, url, bufferIndex);
}

bool CelManager::GetAndSetFirstCleanBufferSlotForAnalysis()
{
    const int32_t completed = ControlSlidesCompleted();
    if (IsSlideClean(_currentSlideIndex))
    {
        if (completed > 2 || SlideIsAControlSlide(slideID->At(_currentSlideIndex)))
            return true;
        GameLog("[Control] We have a clean slide but it's not a control slide (" + GameUtf8(slideID->At(_currentSlideIndex)) +
                "), and we need one.");
    }
    if (completed <= 2)
        for (int32_t i = 0; i < SLIDE_BUFFER_SIZE; ++i)
            if (IsSlideClean(i) && SlideIsAControlSlide(slideID->At(i)))
            {
                _currentSlideIndex = i;
                return true;
            }
    for (int32_t i = 0; i < SLIDE_BUFFER_SIZE; ++i)
    {
        _currentSlideIndex = i;
        if (IsSlideClean(i))
            return true;
    }
    return false;
}

bool CelManager::HasCleanBufferSlotForAnalysis()
{
    const bool controlsDone = ControlSlidesCompleted() > 2;
    for (int32_t i = 0; i < SLIDE_BUFFER_SIZE; ++i)
        if (IsSlideCleanLog(i) && !(controlsDone && SlideIsAControlSlide(slideID->At(i))))
            return true;
    return false;
}

lintra::String* CelManager::GetActiveSlideID()
{
    return GetSlideIDAtIndex(_currentSlideIndex);
}

lintra::String* CelManager::GetActiveSlideWorkflowID()
{
    return IsSlotIndex(_currentSlideIndex, "GetActiveSlideWorkflowID") ? slideWorkflowID->At(_currentSlideIndex)
                                                                       : System::StringMembers::Empty();
}

lintra::String* CelManager::GetActiveSlideCellaraID()
{
    return IsSlotIndex(_currentSlideIndex, "GetActiveSlideCellaraID") ? slideCellaraID->At(_currentSlideIndex)
                                                                      : System::StringMembers::Empty();
}

int32_t CelManager::GetActiveSlideIndex()
{
    return _currentSlideIndex;
}

void CelManager::SetActiveSlideIndex(int32_t n)
{
    set_currentSlideIndex(n);
}

void CelManager::MoveToNextSlide()
{
    _currentSlideIndex = _currentSlideIndex + 1 >= SLIDE_BUFFER_SIZE ? 0 : _currentSlideIndex + 1;
}

bool CelManager::IsCurrentSlideClean()
{
    return IsSlideCleanLog(_currentSlideIndex);
}

bool CelManager::IsSlideClean(int32_t index)
{
    return IsSlotIndex(index, "IsSlideClean") && !IsStatus(slideStatus->At(index), SLIDE_BUFFER_ITEM_STATE_EMPTY);
}

bool CelManager::IsSlideCleanLog(int32_t index)
{
    return IsSlotIndex(index, "IsSlideCleanLog") && IsStatus(slideStatus->At(index), SLIDE_BUFFER_ITEM_STATE_READY);
}

void CelManager::SetCurrentSlideDirty()
{
    SetSlideStatusAtIndex(GameText(SLIDE_BUFFER_ITEM_STATE_EMPTY), _currentSlideIndex);
}

lintra::String* CelManager::GetSlideIDAtIndex(int32_t n)
{
    return IsSlotIndex(n, "GetSlideIDAtIndex") ? slideID->At(n) : System::StringMembers::Empty();
}

lintra::String* CelManager::GetSlideStatusAtIndex(int32_t n)
{
    return IsSlotIndex(n, "GetSlideStatusAtIndex") ? slideStatus->At(n) : System::StringMembers::Empty();
}

void CelManager::SetSlideStatusAtIndex(lintra::String* s, int32_t n)
{
    if (IsSlotIndex(n, "SetSlideStatusAtIndex"))
        slideStatus->At(n) = s;
}

int32_t CelManager::GetFirstDirtyBufferSlotForNewImage()
{
    return FirstEmptySlot(this);
}

lintra::String* CelManager::GetAllSlideIDs()
{
    return System::StringMembers::Join(GameText(","), slideID);
}

bool CelManager::SlideIsAControlSlide(lintra::String* slideId)
{
    return slideId != nullptr && GameUtf8(System::StringMembers::ToLower(slideId)).find("control") != std::string::npos;
}

int32_t CelManager::GetBufferSize()
{
    return SLIDE_BUFFER_SIZE;
}

lintra::String* CelManager::GetEmptyIndicator()
{
    return GameText(SLIDE_BUFFER_ITEM_STATE_EMPTY);
}

lintra::String* CelManager::GetReadyIndicator()
{
    return GameText(SLIDE_BUFFER_ITEM_STATE_READY);
}
} // namespace Game
