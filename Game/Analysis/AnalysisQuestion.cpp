#include "Game/Analysis/AnalysisQuestion.h"

#include "Game/Analysis/CelExchange.h"
#include "Game/Shell/GameLog.h"

namespace Game
{
lintra::String* TranslationOrEnglish(Json::JsonNode* node, const std::string& languageKey)
{
    Json::JsonNode* text = Child(node, languageKey.c_str());
    if (text->get_IsNull())
        text = Child(node, "text");
    return text->get_Value();
}

AnalysisQuestion ReadAnalysisQuestion(Json::JsonNode* configuration, int32_t n, const std::string& languageKey)
{
    AnalysisQuestion question;
    question.questionCount = configuration != nullptr ? configuration->get_Count() : 0;
    if (n < 0 || n >= question.questionCount)
        return question;
    question.exists = true;
    Json::JsonNode* node = configuration->get_Item(n);
    question.text = TranslationOrEnglish(node, languageKey);
    question.questionImage = Child(node, "q_image_url")->get_Value();
    Json::JsonNode* help = Child(node, "help");
    question.help = TranslationOrEnglish(help, languageKey);
    question.helpImage = Child(help, "help_image_url")->get_Value();
    Json::JsonNode* answers = Child(node, "answers");
    question.answerCount = answers->get_Count();
    for (int32_t i = 0; i < question.answerCount; ++i)
    {
        Json::JsonNode* answer = answers->get_Item(i);
        lintra::String* image = Child(answer, "ans_image_url")->get_Value();
        // A value of two characters counts the answer as a picture answer, though it names none.
        question.answerImageCount += image != nullptr && image->length > 1 ? 1 : 0;
        question.answerTexts.push_back(TranslationOrEnglish(answer, languageKey));
        question.answerImages.push_back(image);
        if (GameUtf8(Child(answer, "skip")->get_Value()) == "true")
            question.skipIndex = i;
    }
    if (question.answerImageCount == 0)
        question.layout = AnswerLayout::Text;
    else if (question.answerCount == 5 && question.answerImageCount == 3)
        question.layout = AnswerLayout::Staining;
    else if (question.answerCount == 3 && question.answerImageCount == 3)
        question.layout = AnswerLayout::WeakModStrong;
    // The skip answer is a text layout's.
    if (question.layout != AnswerLayout::Text)
        question.skipIndex = -1;
    return question;
}
} // namespace Game
