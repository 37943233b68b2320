// libFuzzer driver for what the classification client reads from the service, the game host and
// its own save: the first byte chooses the reader (the start-up file, the service's groups, a
// dataset list, a dataset configuration, a subject answer, a subject's community totals, a control
// slide's file, the offline buffer's stored text, a reward slot's recent slides) and, for the
// totals, the number of questions compared; the rest is the text. Every input is read or refused
// with a reason, never a fault or a raise, and what is read keeps its promises: groups and
// datasets of the choice are what their records say, a configuration's pictures are named inside
// the data folder and counted as the loading panel counts them, a subject read has its ID and
// image, there are at most as many matches as questions and one digit per question of a control
// slide's answers, buffered entries read back as they were written and leave one at a time, and a
// status change keeps every other entry of its slot.
#include "Game/Analysis/AnswerTotals.h"
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Analysis/OfflineBuffer.h"
#include "Game/Analysis/RecentSlides.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
enum class Reader : uint8_t
{
    Startup,
    Groups,
    Datasets,
    Configuration,
    Subject,
    SubjectTotals,
    ControlFile,
    OfflineBuffer,
    RecentSlot,
    Count,
};


void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string();
}

void ReadGroups(Json::JsonNode* answer)
{
    auto* groups = lintra::List<Game::CellaraGroupDef*>::New();
    std::vector<Game::CandidateGroup> candidates;
    std::string failure;
    const bool read = Game::ReadServiceGroups(answer, groups, candidates, failure);
    Check(read == failure.empty());
    Check(groups->get_Count() <= Game::kMostAnswerRecords && candidates.size() <= static_cast<size_t>(groups->get_Count()));
    size_t candidate = 0;
    for (int32_t i = 0; i < groups->get_Count(); ++i)
    {
        Game::CellaraGroupDef* group = groups->get_Item(i);
        Check(!Utf8(group->id).empty());
        group->ToString();
        group->ToShortString();
        if (group->IsCandidate())
        {
            Check(Utf8(group->state) != "inactive" && group->activeSlides > 0);
            Check(candidate < candidates.size() && candidates[candidate++].id == Utf8(group->id));
        }
    }
}

void ReadDatasets(Json::JsonNode* answer)
{
    auto* records = lintra::List<Game::KelmoGroupDef*>::New();
    auto* candidates = lintra::List<Game::KelmoGroupDef*>::New();
    std::string failure;
    const bool read = Game::ReadDatasetList(answer, records, candidates, failure);
    Check(read == failure.empty());
    for (int32_t i = 0; i < candidates->get_Count(); ++i)
    {
        Game::KelmoGroupDef* dataset = candidates->get_Item(i);
        Check(!Utf8(dataset->name).empty() && Utf8(dataset->activeText) != "false" && dataset->hasPriority);
        dataset->ToString();
        dataset->ToShortString();
    }
}

void ReadConfiguration(Json::JsonNode* answer)
{
    std::string failure;
    Json::JsonNode* configuration = Game::ConfigurationQuestions(answer, failure);
    Check((configuration == nullptr) != failure.empty());
    if (configuration == nullptr)
        return;
    int32_t answerPictures = 0;
    for (const Game::PictureStep& step : Game::PictureSteps(configuration))
    {
        Check(step.value.size() >= 3);
        answerPictures += step.kind == Game::PictureKind::Answer ? 1 : 0;
        if (Game::IsPlainPictureName(step.value))
            Check(step.value.front() != '/' && step.value != ".." && step.value.rfind("../", 0) != 0 &&
                  step.value.find("/../") == std::string::npos);
    }
    Check(Game::CountedPictures(configuration) == 2 * configuration->get_Count() + answerPictures);
}

void ReadSubject(Json::JsonNode* answer, lintra::String* text)
{
    Game::SubjectRecord subject;
    std::string failure;
    const Game::SubjectRead read = Game::ReadSubject(answer, text, subject, failure);
    Check((read == Game::SubjectRead::Faulty) != failure.empty());
    if (read == Game::SubjectRead::Read)
        Check(!Utf8(subject.id).empty() && !Utf8(subject.image).empty());
}

size_t NonEmptyElements(const std::string& slot)
{
    size_t count = 0;
    for (const std::string& element : Game::RecentSlotElements(slot))
        count += Game::TrimmedText(element).empty() ? 0 : 1;
    return count;
}

void ReadTotals(Json::JsonNode* answer, bool controlFile, int32_t questions)
{
    Json::JsonNode* subject = Game::TotalsSubject(answer, controlFile);
    int32_t classifications = 0;
    Game::WholeNumber(subject, "classification_count", classifications);
    const Game::AnswerTotals totals = Game::ParseCommunityAnswerTotals(questions, subject);
    Check(totals.questions >= 0 && totals.questions <= Game::kMostComparedQuestions);
    for (const char* answers : {"00000", "12345", "99999", "1x2"})
    {
        const int32_t matched = Game::CheckAnswersForCommunityMatches(answers, Game::kAnswerColumns, questions, totals);
        Check(matched >= 0 && matched <= totals.questions);
    }
    const std::string best = Game::ControlSlideBestAnswers(totals);
    Check(best.size() == static_cast<size_t>(totals.questions));
    for (const char digit : best)
        Check(digit >= '0' && digit <= '9');
}

void ReadOfflineBuffer(const std::string& stored)
{
    const std::vector<std::string> elements = Game::OfflineElements(stored);
    bool anyEntry = false;
    for (const std::string& element : elements)
    {
        Check(!element.empty() && element.find(',') == std::string::npos);
        Game::OfflineEntry entry;
        if (Game::ReadOfflineEntry(element, entry))
        {
            anyEntry = true;
            Game::OfflineEntry again;
            if (Game::FitsOfflineBuffer(entry))
                Check(Game::ReadOfflineEntry(Game::OfflineEntryText(entry), again) && again.subjectId == entry.subjectId &&
                      again.workflowId == entry.workflowId && again.answers == entry.answers);
        }
    }
    Check(anyEntry == Game::HoldsOfflineEntry(stored));
    if (!elements.empty())
        Check(Game::OfflineElements(Game::WithoutOfflineElement(stored, Game::OfflineElementKey(elements.front()))).size() ==
              elements.size() - 1);
}

void ReadRecentSlot(const std::string& slot)
{
    for (const std::string& element : Game::RecentSlotElements(slot))
    {
        Game::RecentEntry entry;
        if (!Game::ReadRecentEntry(element, entry))
            continue;
        Check(entry.answers.size() == Game::kRecentAnswerDigits && !entry.cellaraId.empty());
        std::string changed;
        Check(Game::WithRecentStatus(slot, {"N", entry.answers, entry.cellaraId}, changed));
        Check(NonEmptyElements(changed) == NonEmptyElements(slot));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    Game::LinkGameShellClasses();
    Json::LinkJsonClasses();
    StartScriptsForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto reader = static_cast<Reader>(data[0] % static_cast<uint8_t>(Reader::Count));
    const int32_t questions = data[0] / static_cast<uint8_t>(Reader::Count) % 8;
    lintra::String* text = lintra::NewStringUTF8(reinterpret_cast<const char*>(data + 1), size - 1);
    try
    {
        Json::JsonNode* answer = Json::JsonNode::Parse(text);
        switch (reader)
        {
        case Reader::Startup:
        {
            // The client itself reads the start-up file; without a game state or an advert
            // client only its own values change.
            auto* client = lintra::New<Game::CelManager>(&lintra::ClassStorage<Game::CelManager>());
            client->ParseStartupJson(text);
            break;
        }
        case Reader::Groups:
            ReadGroups(answer);
            break;
        case Reader::Datasets:
            ReadDatasets(answer);
            break;
        case Reader::Configuration:
            ReadConfiguration(answer);
            break;
        case Reader::Subject:
            ReadSubject(answer, text);
            break;
        case Reader::SubjectTotals:
        case Reader::ControlFile:
            ReadTotals(answer, reader == Reader::ControlFile, questions);
            break;
        case Reader::OfflineBuffer:
            ReadOfflineBuffer(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
            break;
        case Reader::RecentSlot:
            ReadRecentSlot(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
            break;
        case Reader::Count:
            break;
        }
    }
    catch (const lintra::ManagedException&)
    {
        __builtin_trap();
    }
    return 0;
}
