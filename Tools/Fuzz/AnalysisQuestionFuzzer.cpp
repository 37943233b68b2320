// libFuzzer driver for a dataset configuration as the analysis scene reads a question of it: the
// first byte chooses the question (0 to 7) and the player's language, the rest is the
// configuration's text. Every input is read without a fault or a raise, and what is read keeps its
// promises: a question exists exactly when the configuration has that many, one text and one
// picture name per answer, no more picture answers than answers, the layout the counts choose,
// a skip answer only among a text layout's answers, and picture names checked before any is
// opened.
#include "Game/Analysis/AnalysisQuestion.h"
#include "Game/Analysis/CelReaders.h"
#include "Game/Shell/GameLog.h"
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
constexpr const char* kLanguageKeys[] = {"text", "text-es", "text-fr", "text-ge", "text-it"};

void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

void CheckName(lintra::String* name)
{
    if (name != nullptr && name->length > 2)
        Game::IsPlainPictureName(Game::GameUtf8(name));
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
    const int32_t n = data[0] % 8;
    const std::string key = kLanguageKeys[data[0] / 8 % 5];
    lintra::String* text = lintra::NewStringUTF8(reinterpret_cast<const char*>(data + 1), size - 1);
    try
    {
        Json::JsonNode* configuration = Json::JsonNode::Parse(text);
        const Game::AnalysisQuestion question = Game::ReadAnalysisQuestion(configuration, n, key);
        Check(question.questionCount == (configuration != nullptr ? configuration->get_Count() : 0));
        Check(question.exists == (n < question.questionCount));
        Check(question.answerTexts.size() == static_cast<size_t>(question.answerCount));
        Check(question.answerImages.size() == static_cast<size_t>(question.answerCount));
        Check(question.answerImageCount >= 0 && question.answerImageCount <= question.answerCount);
        const Game::AnswerLayout expected =
            !question.exists || question.answerImageCount == 0 ? (question.exists ? Game::AnswerLayout::Text : Game::AnswerLayout::None)
            : question.answerCount == 5 && question.answerImageCount == 3 ? Game::AnswerLayout::Staining
            : question.answerCount == 3 && question.answerImageCount == 3 ? Game::AnswerLayout::WeakModStrong
                                                                            : Game::AnswerLayout::None;
        Check(question.layout == expected);
        Check(question.skipIndex == -1 ||
              (question.layout == Game::AnswerLayout::Text && question.skipIndex < question.answerCount));
        CheckName(question.questionImage);
        CheckName(question.helpImage);
        for (lintra::String* image : question.answerImages)
            CheckName(image);
    }
    catch (const lintra::ManagedException&)
    {
        // A raise of the managed runtime is a fault of the reader.
        __builtin_trap();
    }
    return 0;
}
