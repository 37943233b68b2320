// Recent slides, the community's answers and rewards. Each finished slide is remembered as "U"
// under the reward slot the world map chose; the reward tick fetches its community totals and
// compares them with the player's answers, question by question; a full match makes it "N", a
// reward the world map collects, a miss removes it, too few classifications make it "C". Control
// slides' files give the known answers the analysis scene checks the player against.
#include "Game/Analysis/AnswerTotals.h"
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/RecentSlides.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"

#include <string>
#include <utility>
#include <vector>

namespace Game
{
namespace
{
using System::Collections::IteratorBlock;

// The world map keeps this many of a slot's entries that are no rewards yet.
constexpr int32_t kEntriesKeptAfterHandOver = 9;
constexpr const char* kNoReward = "FeckAll";
constexpr int32_t kNoKnownAnswer = -100;

bool IsRewardSlot(int32_t slot)
{
    return slot >= 0 && slot < CelManager::kRecentSlideSlots;
}

// An entry as the walks read it: without the blanks around it.
std::string TextOfEntry(lintra::String* entry)
{
    return TrimmedText(GameUtf8(entry));
}

std::string SlotText(GameManager* state, int32_t slot)
{
    return GameUtf8(state->GetcellaraRecentSlides(slot));
}

TextArray ControlAnswers()
{
    if (CelManager::controlSlideAnswers == nullptr)
        CelManager::controlSlideAnswers =
            lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), CelManager::kControlSlideCount);
    return CelManager::controlSlideAnswers;
}

int32_t ComparedQuestions(CelManager* self)
{
    return ComparedQuestionCount(Json::JsonNode::Parse(self->GetJSON()));
}

IteratorBlock HistogramSteps(CelManager* self, lintra::String* answers, lintra::String* celId, int32_t slot)
{
    const bool control = self->SlideIsAControlSlide(celId);
    lintra::String* address = nullptr;
    if (control)
    {
        address = self->ConstructControlSlideUrlFromSlideId(celId);
        self->LogLine("[Control] Constructing control slide URL for Histogram: " +
                          GameUtf8(CelRequest::AddressForLog(address)),
                      6);
    }
    else
        address = GameText(GameUtf8(self->str_domain) + CelManager::kProjectPath + "/subjects/" + EscapeURLComponent(celId));
    self->LogLine("GetHistogram, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    CelRequest* request =
        self->StartRequest(address, nullptr, control ? CelAddressRule::Web : CelAddressRule::Service, "GetHistogram");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    lintra::String* text = answer != nullptr ? request->get_text() : nullptr;
    request->Dispose();
    int32_t classifications = 0;
    Json::JsonNode* subject = answer != nullptr ? TotalsSubject(answer, control) : nullptr;
    if (subject != nullptr && !WholeNumber(subject, "classification_count", classifications))
        failure = "\"classification_count\" is not a whole number (" + TextOf(subject, "classification_count") + ")";
    if (!failure.empty())
    {
        // The entry stays as it is for the next reward tick.
        self->LogLine("[Hist] GetHistogram Error: " + failure, 2);
        self->RequestFinished("GetHistogram");
        co_return;
    }
    self->LogLine("GetHistogram successful." + GameUtf8(CelRequest::AddressForLog(address)), 0);
    self->LogLine("GetHistogram text: " + GameUtf8(text), 4);
    const int32_t questions = ComparedQuestions(self);
    if (classifications < kFewestClassificationsCompared)
        self->ChangeStatusOfRecentSlide(GameText(CelManager::REWARDSTATUS_INSUFFICIENT_CLASSIFICATIONS), answers, celId,
                                        slot);
    else if (questions == 0)
        // Without the dataset's questions every slide would match; the check waits for them.
        self->LogLine("[Hist] No dataset configuration to compare the answers with; the check waits.", 3);
    else
    {
        self->LogLine("[Hist] Community answer totals:", 3);
        const AnswerTotals totals = ParseCommunityAnswerTotals(questions, subject);
        const int32_t matched = CheckAnswersForCommunityMatches(GameUtf8(answers), kAnswerColumns, questions, totals);
        if (matched < questions)
        {
            self->ChangeStatusOfRecentSlide(GameText(CelManager::REWARDSTATUS_TO_BE_REMOVED), answers, celId, slot);
            if (GameManager* state = GameManager::instance)
                state->RemoveRecentSlidesForTileWithRewardStatus(slot, GameText(CelManager::REWARDSTATUS_TO_BE_REMOVED));
        }
        else
            self->ChangeStatusOfRecentSlide(GameText(CelManager::REWARDSTATUS_READY), answers, celId, slot);
    }
    // The comparison cost a request: its outcome outlives the run.
    if (GameManager* state = GameManager::instance)
        state->SavePrefs();
    self->RequestFinished("GetHistogram");
}
} // namespace

void CelManager::ConstructAndAddRecentSlideEntry(TextArray answers)
{
    std::string digits;
    for (int32_t i = 0; i < static_cast<int32_t>(kRecentAnswerDigits); ++i)
    {
        lintra::String* answer = answers != nullptr && i < answers->Length() ? answers->At(i) : nullptr;
        digits += System::StringMembers::IsNullOrEmpty(answer) ? std::string("0") : GameUtf8(answer);
    }
    AddToRecents(GameText(RecentEntryText(REWARDSTATUS_AWAITING_CHECK, digits, GameUtf8(GetActiveSlideCellaraID()))));
}

void CelManager::AddToRecents(lintra::String* str)
{
    GameManager* state = GameManager::instance;
    if (state == nullptr)
        return;
    int32_t slot = state->GetSlideRefID();
    if (!IsRewardSlot(slot))
        slot = 0;
    LogLine("[Rewards] Adding slide to recents: " + GameUtf8(str) + ", tile: " + std::to_string(slot), 4);
    state->AddCellaraRecentSlides(str, slot);
}

lintra::String* CelManager::GetAllRecentSlidesStored()
{
    std::string all;
    if (GameManager* state = GameManager::instance)
        for (int32_t slot = 0; slot < kRecentSlideSlots; ++slot)
        {
            const std::string text = SlotText(state, slot);
            if (!text.empty())
                all += text + " ";
        }
    return GameText(all);
}

void CelManager::RunRewardChecks()
{
    GameManager* state = GameManager::instance;
    if (state == nullptr || System::StringMembers::IsNullOrEmpty(GetAllRecentSlidesStored()))
        return;
    // The flag is set before any check starts: a check refused at once ends before its first
    // frame, and must find the flag set to clear it.
    std::vector<std::pair<int32_t, std::string>> due;
    for (int32_t slot = 0; slot < kRecentSlideSlots; ++slot)
        for (const std::string& element : RecentSlotElements(SlotText(state, slot)))
        {
            if (element.empty())
                break;
            RecentEntry entry;
            if (ReadRecentEntry(element, entry) && ShouldRecentSlideEntryReceiveHistogramCheck(GameText(element)))
            {
                due.emplace_back(slot, element);
                break;
            }
        }
    if (due.empty())
    {
        RequestFinished("No reward checks to be done");
        return;
    }
    RequestInProgress("Reward checks");
    for (const auto& [slot, element] : due)
        CheckRecentsSlotForRewardRequirement(0, slot, GameText(element));
}

bool CelManager::CheckRecentsSlotForRewardRequirement(int32_t, int32_t bufferIndex, lintra::String* slideId)
{
    RecentEntry entry;
    if (!ReadRecentEntry(GameUtf8(slideId), entry) || !ShouldRecentSlideEntryReceiveHistogramCheck(slideId))
        return false;
    StartCoroutine(GetHistogram(GameText(entry.answers), GameText(entry.cellaraId), bufferIndex));
    return true;
}

bool CelManager::ShouldRecentSlideEntryReceiveHistogramCheck(lintra::String* slide)
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    const std::string text = TextOfEntry(slide);
    return text.rfind(REWARDSTATUS_AWAITING_CHECK, 0) == 0 ||
           (ConfigParams::retryRewardCheckAfterInsufficientClassificationCount &&
            text.rfind(REWARDSTATUS_INSUFFICIENT_CLASSIFICATIONS, 0) == 0);
}

bool CelManager::ShouldRecentSlideEntryBeCheckedForReward(lintra::String* slide)
{
    const std::string text = TextOfEntry(slide);
    return text.size() >= 6 && (text.rfind(REWARDSTATUS_READY, 0) == 0 || text.rfind(REWARDSTATUS_BLACK_BALLOON, 0) == 0);
}

System::Collections::IEnumerator* CelManager::GetHistogram(lintra::String* answersString, lintra::String* celId,
                                                           int32_t slot)
{
    return HistogramSteps(this, answersString, celId, slot);
}

void CelManager::ChangeStatusOfRecentSlide(lintra::String* newCode, lintra::String* answersString, lintra::String* celId,
                                           int32_t slot)
{
    const RecentEntry changed{GameUtf8(newCode), GameUtf8(answersString), GameUtf8(celId)};
    GameLog("[Rewards] ChangeStatusOfRecentSlide: " + changed.status + ", " + changed.answers + ", " + changed.cellaraId +
            ", " + std::to_string(slot));
    GameManager* state = GameManager::instance;
    if (state == nullptr || !IsRewardSlot(slot))
        return;
    std::string rewritten;
    if (!WithRecentStatus(SlotText(state, slot), changed, rewritten))
    {
        // The slot was emptied meanwhile (a dataset change, the world map's collection).
        LogLine("[Rewards] Slot " + std::to_string(slot) + " no longer holds " + changed.answers + "-" + changed.cellaraId +
                    "; nothing changes.",
                3);
        return;
    }
    state->UpdateCellaraRecentSlide(GameText(rewritten), slot);
}

lintra::String* CelManager::GetRewardForTile(int32_t slot)
{
    lintra::String* rewards = TakeRewardForTile(slot);
    if (GameManager::instance != nullptr)
        GameManager::instance->SavePrefs();
    return rewards;
}

lintra::String* CelManager::TakeRewardForTile(int32_t slot)
{
    GameManager* state = GameManager::instance;
    if (state == nullptr || !IsRewardSlot(slot))
    {
        LogLine("[Rewards] GetRewardForTile: no reward slot " + std::to_string(slot) + ".", 3);
        return GameText(kNoReward);
    }
    const std::vector<std::string> elements = RecentSlotElements(SlotText(state, slot));
    state->ResetCellaraRecentSlides(slot);
    std::string rewards;
    int32_t others = 0;
    for (const std::string& element : elements)
    {
        if (ShouldRecentSlideEntryBeCheckedForReward(GameText(element)))
            rewards += TextOfEntry(GameText(element)) + ",";
        else if (others++ < kEntriesKeptAfterHandOver)
            state->AddCellaraRecentSlides(GameText(element), slot);
    }
    LogLine("[Rewards] GetRewardForTile(" + std::to_string(slot) + "): " + (rewards.empty() ? kNoReward : rewards), 4);
    return GameText(rewards.size() > 4 ? rewards : std::string(kNoReward));
}

void CelManager::ObtainControlSlideBestAnswers(Json::JsonNode* jsonData, int32_t zeroBasedControlSlideNumber)
{
    const AnswerTotals totals = ParseCommunityAnswerTotals(ComparedQuestions(this), TotalsSubject(jsonData, true));
    const std::string answers = ControlSlideBestAnswers(totals);
    LogLine("Most popular answers for control slide (zeroBasedControlSlideNumber: " +
                std::to_string(zeroBasedControlSlideNumber) + "): " + answers,
            6);
    SetControlSlideAnswersForZeroBasedControlSlideIndex(zeroBasedControlSlideNumber, GameText(answers));
}

void CelManager::SetControlSlideAnswersForZeroBasedControlSlideIndex(int32_t index, lintra::String* answersString)
{
    if (index < 0 || index >= kControlSlideCount)
    {
        LogLine("[Control] No control slide " + std::to_string(index + 1) + "; its answers are not kept.", 3);
        return;
    }
    ControlAnswers()->At(index) = answersString;
}

int32_t CelManager::GetControlSlideNumber(lintra::String* slideId)
{
    const std::string id = GameUtf8(System::StringMembers::ToLower(slideId != nullptr ? slideId : System::StringMembers::Empty()));
    const size_t at = id.find("control");
    const size_t digit = at == std::string::npos ? std::string::npos : at + 7;
    if (digit >= id.size() || id[digit] < '0' || id[digit] > '9')
        return -1;
    return id[digit] - '0';
}

int32_t CelManager::GetAnswerForControlSlide(int32_t questionIndex, lintra::String* controlSlideFullId)
{
    if (questionIndex > 4 || questionIndex < 0)
        return 0;
    const int32_t number = GetControlSlideNumber(controlSlideFullId);
    lintra::String* known = number >= 1 && number <= kControlSlideCount ? ControlAnswers()->At(number - 1) : nullptr;
    const std::string answers = GameUtf8(known);
    const size_t at = static_cast<size_t>(questionIndex);
    if (known == nullptr || at >= answers.size() || answers[at] < '0' || answers[at] > '9')
    {
        LogLine("[Control] No known answer to question " + std::to_string(questionIndex + 1) + " of " +
                    GameUtf8(controlSlideFullId) + ".",
                3);
        return kNoKnownAnswer;
    }
    const int32_t value = answers[at] - '0';
    LogLine("[Control] Answer: " + std::to_string(value), 4);
    return value;
}

void CelManager::SetControlSlideAnswersFromPrefsString(lintra::String* prefsString)
{
    const std::vector<std::string> parts = SplitText(GameUtf8(prefsString), ',');
    for (int32_t i = 0; i < kControlSlideCount && i < static_cast<int32_t>(parts.size()); ++i)
        if (!parts[static_cast<size_t>(i)].empty())
            ControlAnswers()->At(i) = GameText(parts[static_cast<size_t>(i)]);
}

lintra::String* CelManager::GetControlSlideAnswersPrefsString()
{
    std::string text;
    for (int32_t i = 0; i < kControlSlideCount; ++i)
        text += (i > 0 ? "," : "") + GameUtf8(ControlAnswers()->At(i));
    return GameText(text);
}

bool CelManager::DoControlSlideAnswersExist()
{
    for (int32_t i = 0; i < kControlSlideCount; ++i)
        if (ControlAnswers()->At(i) != nullptr && ControlAnswers()->At(i)->length > 1)
            return true;
    return false;
}

void CelManager::ClearControlSlideAnswers()
{
    for (int32_t i = 0; i < kControlSlideCount; ++i)
        ControlAnswers()->At(i) = System::StringMembers::Empty();
}
} // namespace Game
