#include "Game/Shell/IntroManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/StoryLayout.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Screen.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(IntroManager, "Assembly-CSharp.dll", "", "IntroManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kDefaultPanels = 3;

// Not localised: the cut scene speaks English in every language.
constexpr const char* kLines[IntroManager::kLineCount] = {
    "A girl once looked after the Quibs, the tiny creatures of a bright little world.",
    "Caring for them all by herself, day after day, wore her out.",
    "Without her care the Quibs turned grey and their world began to wither.",
    "Then she had an idea.",
    "She called on the people of her own world to help her.",
};
} // namespace

void IntroManager::ctor()
{
    MonoBehaviour::ctor();
    panels = lintra::NewArrayOf<dfPanel*>(lintra::ClassOf<dfPanel*>(), kDefaultPanels);
}

lintra::String* IntroManager::Line(int32_t index)
{
    if (storyTextArray == nullptr || index < 0 || index >= storyTextArray->Length())
        return GameText("");
    return storyTextArray->At(index);
}

void IntroManager::Start()
{
    gameManager = GameManager::instance;
    const int32_t count = panels != nullptr ? panels->Length() : 0;
    for (int32_t i = 1; i < count; ++i)
        if (panels->At(i) != nullptr)
            panels->At(i)->Hide();
    screenWidth = KestoEngine::Screen::get_width();
    screenHeight = KestoEngine::Screen::get_height();
    if (GUIManager != nullptr)
    {
        GUIManager->set_FixedWidth(screenWidth);
        GUIManager->set_FixedHeight(screenHeight);
    }
    ResizeStoryPanel(story, storyBG, screenWidth, screenHeight);
    PositionStoryButton(nextButton, storyText, screenHeight);
    ResizeStoryGradient(gradient, story, screenWidth);
    storyTextArray = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), kLineCount);
    for (int32_t i = 0; i < kLineCount; ++i)
        storyTextArray->At(i) = GameText(kLines[i]);
    if (storyText != nullptr)
        storyText->set_Text(Line(0));
}

void IntroManager::nextPanel()
{
    step += 1;
    const int32_t count = panels != nullptr ? panels->Length() : 0;
    if (step >= count)
    {
        if (gameManager != nullptr)
            gameManager->GoToWorldScene();
        return;
    }
    if (panels->At(step - 1) != nullptr)
        panels->At(step - 1)->Hide();
    GameLog("showing panel " + std::to_string(step));
    if (storyText != nullptr)
        storyText->set_Text(Line(step));
    if (panels->At(step) != nullptr)
        panels->At(step)->Show();
}
} // namespace Game
