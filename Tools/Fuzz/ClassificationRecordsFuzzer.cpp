// libFuzzer driver for the classification client's records: the first byte chooses the reader (a
// subject's community totals, a control slide's file, the offline buffer's stored text, a reward
// slot's recent slides) and, for the totals, the number of questions compared; the rest is the
// text. Every input is read without a fault or a raise, and what is read keeps its promises: at
// most as many matches as questions, one digit per question of a control slide's answers,
// buffered entries that read back as they were written and leave one at a time, status changes
// that keep every other entry of the slot.
#include "Game/Analysis/AnswerTotals.h"
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/OfflineBuffer.h"
#include "Game/Analysis/RecentSlides.h"
#include "Game/Shell/RegisterGameShell.h"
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

size_t NonEmptyElements(const std::string& slot)
{
    size_t count = 0;
    for (const std::string& element : Game::RecentSlotElements(slot))
        count += Game::TrimmedText(element).empty() ? 0 : 1;
    return count;
}

void ReadTotals(const std::string& text, bool controlFile, int32_t questions)
{
    Json::JsonNode* answer = Json::JsonNode::Parse(lintra::NewStringUTF8(text.data(), text.size()));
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
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try
    {
        switch (reader)
        {
        case Reader::SubjectTotals:
        case Reader::ControlFile:
            ReadTotals(text, reader == Reader::ControlFile, questions);
            break;
        case Reader::OfflineBuffer:
            ReadOfflineBuffer(text);
            break;
        case Reader::RecentSlot:
            ReadRecentSlot(text);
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
