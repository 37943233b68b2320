#include "Game/Analysis/AnswerTotals.h"

#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Shell/GameLog.h"
#include "Kits/Json/JsonNode.h"

#include <algorithm>

namespace Game
{
int32_t AnswerTotals::At(int32_t question, int32_t answer) const
{
    if (question < 0 || question >= kMostComparedQuestions || answer < 0 || answer >= kAnswerColumns)
        return 0;
    return counts[static_cast<size_t>(question)][static_cast<size_t>(answer)];
}

int32_t ComparedQuestionCount(Json::JsonNode* configuration)
{
    std::string failure;
    Json::JsonNode* questions = ConfigurationQuestions(configuration, failure);
    return questions != nullptr ? std::min(questions->get_Count(), kMostComparedQuestions) : 0;
}

AnswerTotals ParseCommunityAnswerTotals(int32_t questions, Json::JsonNode* subject)
{
    CelManager::LogLine("Parsing community answer totals. Question count: " + std::to_string(questions), 4);
    AnswerTotals totals;
    totals.questions = std::clamp(questions, 0, kMostComparedQuestions);
    Json::JsonNode* counts = Child(Child(subject, "metadata"), "answer_counts");
    for (int32_t q = 0; q < totals.questions; ++q)
        for (int32_t a = 0; a < kAnswerColumns; ++a)
        {
            const std::string key = "a-" + std::to_string(q + 1) + "_" + std::to_string(a);
            int32_t value = 0;
            if (WholeNumber(counts, key.c_str(), value))
                totals.counts[static_cast<size_t>(q)][static_cast<size_t>(a)] = value;
        }
    return totals;
}

int32_t GetMostPopularAnswerIndexForQuestion(int32_t questionIndex, int32_t userAnswerIndex, int32_t numAnswersToIterate,
                                             const AnswerTotals& totals, int32_t priorityIndex,
                                             bool lastCheckedQuestionMatchedCommunity, int32_t& countForAnswerIndex)
{
    int32_t start = 0;
    if (userAnswerIndex != 0 && lastCheckedQuestionMatchedCommunity)
    {
        CelManager::LogLine("[Hist] Previous question matched community and you're onto next question, so we'll ignore "
                            "A0 (did-not-answer) in most-popular-answer selection.",
                            4);
        start = 1;
    }
    const int32_t end = std::min(numAnswersToIterate, kAnswerColumns);
    int32_t best = 0;
    int32_t result = -1;
    for (int32_t i = start; i < end; ++i)
    {
        const int32_t votes = totals.At(questionIndex, i);
        if (i == priorityIndex ? votes >= best : votes > best)
        {
            best = votes;
            result = i;
        }
    }
    countForAnswerIndex = result < 0 ? 0 : best;
    return result;
}

int32_t GetMostPopularAnswerIndexForQuestion(int32_t questionIndex, int32_t numAnswersToIterate, const AnswerTotals& totals)
{
    int32_t count = 0;
    const int32_t best = GetMostPopularAnswerIndexForQuestion(questionIndex, 0, numAnswersToIterate, totals, -1, false, count);
    return count > 0 ? best : -1;
}

int32_t CheckAnswersForCommunityMatches(const std::string& answers, int32_t numAnswersToIterate, int32_t questionCount,
                                        const AnswerTotals& totals)
{
    int32_t matched = 0;
    bool previous = false;
    for (int32_t q = 0; q < std::min(questionCount, kMostComparedQuestions); ++q)
    {
        const char digit = static_cast<size_t>(q) < answers.size() ? answers[static_cast<size_t>(q)] : '\0';
        if (digit < '0' || digit > '9')
        {
            previous = false;
            continue;
        }
        const int32_t user = digit - '0';
        int32_t count = 0;
        const int32_t best =
            GetMostPopularAnswerIndexForQuestion(q, user, numAnswersToIterate, totals, user, previous, count);
        previous = best == user;
        matched += previous ? 1 : 0;
    }
    return matched;
}

std::string ControlSlideBestAnswers(const AnswerTotals& totals)
{
    std::string answers;
    for (int32_t q = 0; q < totals.questions; ++q)
    {
        const int32_t best = GetMostPopularAnswerIndexForQuestion(q, kAnswerColumns, totals);
        answers += std::to_string(std::max(best, 0));
    }
    return answers;
}

Json::JsonNode* TotalsSubject(Json::JsonNode* answer, bool controlFile)
{
    return controlFile ? answer->get_Item(0) : answer;
}
} // namespace Game
