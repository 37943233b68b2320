#pragma once

#include "Kits/Json/JsonNode.h"

#include <cstdint>
#include <string>
#include <vector>

// One question of a dataset's configuration as the analysis scene puts it on screen, read apart
// from the controls: its words in the player's language, its picture names as the configuration
// gives them (checked when opened), its answers and the layout they choose.
namespace Game
{
enum class AnswerLayout
{
    None,          // no layout fits: no answer buttons
    Text,          // the text answers' panel for their count
    Staining,      // five answers, three with pictures
    WeakModStrong, // three answers, all with pictures
};

struct AnalysisQuestion
{
    int32_t questionCount = 0;
    bool exists = false;
    lintra::String* text = nullptr;
    lintra::String* help = nullptr;
    lintra::String* questionImage = nullptr;
    lintra::String* helpImage = nullptr;
    int32_t answerCount = 0;
    int32_t answerImageCount = 0;
    int32_t skipIndex = -1;
    AnswerLayout layout = AnswerLayout::None;
    std::vector<lintra::String*> answerTexts;
    std::vector<lintra::String*> answerImages;
};

// The text of a question, answer or help node under the language key, or under "text" where the
// node has none.
lintra::String* TranslationOrEnglish(Json::JsonNode* node, const std::string& languageKey);
// Question `n` of the parsed configuration (null reads as no questions).
AnalysisQuestion ReadAnalysisQuestion(Json::JsonNode* configuration, int32_t n, const std::string& languageKey);
} // namespace Game
