#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Json
{
struct JsonNode;
}

// The community's answer totals of one subject and the comparison of the player's answers with
// them. A question's totals have ten columns, one per answer index; index 0 counts those who gave
// no answer.
namespace Game
{
constexpr int32_t kAnswerColumns = 10;
// Recent slides keep five answers, so no more questions are compared.
constexpr int32_t kMostComparedQuestions = 5;
// A subject with fewer community classifications is not compared yet.
constexpr int32_t kFewestClassificationsCompared = 5;

struct AnswerTotals
{
    int32_t questions = 0;
    std::array<std::array<int32_t, kAnswerColumns>, kMostComparedQuestions> counts{};

    // 0 outside the matrix.
    int32_t At(int32_t question, int32_t answer) const;
};

// The questions of a dataset configuration that are compared: its question records, at most five;
// 0 for a text that is no configuration.
int32_t ComparedQuestionCount(Json::JsonNode* configuration);
// Cell (q, a) is the whole number at "metadata"/"answer_counts"/"a-<q+1>_<a>" of the subject, 0
// when it is missing or no whole number.
AnswerTotals ParseCommunityAnswerTotals(int32_t questions, Json::JsonNode* subject);

// The answer the community gave most to the question, counting from column 1 when the player
// answered it and the previous question matched (the unanswered column says nothing then). The
// priority answer takes ties; any other needs strictly more votes than every earlier one; when
// every count is 0 the priority answer is taken. -1 with a count of 0 when no column is looked at.
int32_t GetMostPopularAnswerIndexForQuestion(int32_t questionIndex, int32_t userAnswerIndex, int32_t numAnswersToIterate,
                                             const AnswerTotals& totals, int32_t priorityIndex,
                                             bool lastCheckedQuestionMatchedCommunity, int32_t& countForAnswerIndex);
// The first answer with the strictly largest count above 0; -1 when every count is 0.
int32_t GetMostPopularAnswerIndexForQuestion(int32_t questionIndex, int32_t numAnswersToIterate, const AnswerTotals& totals);
// How many of the first `questionCount` questions the answers (one digit each) match; a character
// that is no digit matches nothing.
int32_t CheckAnswersForCommunityMatches(const std::string& answers, int32_t numAnswersToIterate, int32_t questionCount,
                                        const AnswerTotals& totals);
// A control slide's known answers: per question its most popular answer as one digit, "0" for a
// question nobody answered, so that every answer stays at its question's position.
std::string ControlSlideBestAnswers(const AnswerTotals& totals);

// The subject whose totals an answer holds: the answer itself, or for a control slide's file
// its first element.
Json::JsonNode* TotalsSubject(Json::JsonNode* answer, bool controlFile);
} // namespace Game
