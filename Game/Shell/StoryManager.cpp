#include "Game/Shell/StoryManager.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/StoryLayout.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"

#include <array>

namespace Game
{
// clang-format off
LINTRA_CLASS(StoryManager, "Assembly-CSharp.dll", "", "StoryManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kStoryRoot = "UI Root/Story";
constexpr const std::array<int32_t, StoryManager::kChapterCount>& kChapterLengths = StoryManager::kChapterLengths;
constexpr int32_t kPageSlots = 10;
constexpr int32_t kFinalChapter = 9;
// The finished world: every tile at its sixth colour and the tile just played above its fourth.
constexpr int32_t kFinishedTileLevel = 6;
constexpr int32_t kPlayedTileLevel = 4;

struct ChapterPageText
{
    const char* token;
    const char* english;
};

// Row chapter - 1; a page without a token has no text (chapter 9 opens on its picture alone).
constexpr ChapterPageText kChapterText[StoryManager::kChapterCount][StoryManager::kMostPages] = {
    {{"STORYone", "In a tiny, magical world lived the Quibs, and a girl cared for them every day."},
     {"STORYtwo", "But tending so many Quibs alone made her more and more tired."},
     {"STORYthree", "The Quibs turned grey and hard as rock, and their world began to fade."},
     {"STORYfour", "Then she had an idea: what one person cannot do, many people can do together."},
     {"STORYfive", "Will you help her bring the colour back to the Quibs?"}},
    {{"STORYsix", "Falling asleep, the girl called out for help."},
     {"STORYseven", "Her friends came and fed the Quibs potions made from what they learned."},
     {"STORYeight", "Little by little, colour returned to the Quibs."}},
    {{"STORYnine", "Word spread, and more friends came to help."},
     {"STORYten", "Together they found a lighter, more radiant potion."},
     {"STORYeleven", "It made the Quibs shine brighter than ever."}},
    {{"STORYtwelve", "With more helping hands, a turquoise Quib appeared."},
     {"STORYthirteen", "The Quibs began to build a new world together."}},
    {{"STORYfourteen", "Now they worked side by side, in greater numbers every day."}},
    {{"STORYfifteen", "While the girl still slept, some Quibs began to glow."},
     {"STORYsixteen", "These Star Quibs dreamed of great constructions."}},
    {{"STORYseventeen", "With still more help, the Quibs reached new heights."},
     {"STORYeighteen", "The girl slept on, so long that she turned to rock."}},
    {{"STORYnineteen", "The Quibs found wisdom in working together."},
     {"STORYtwenty", "Their whole world sparkled with colour."}},
    {{nullptr, nullptr},
     {"STORYtwentyone", "At last the girl woke up."},
     {"STORYtwentytwo", "She found the Quibs happy and their world in full bloom."},
     {"STORYtwentythree", "They could now care for themselves."},
     {"STORYtwentyfour", "So many people had helped, and every helper had mattered."},
     {"STORYtwentyfive", "She knew then where her future lay: with the Quibs, and with everyone who helps them."}},
};

System::Collections::IteratorBlock Pulse(StoryManager* self)
{
    dfButton* button = self->nextButton;
    if (button == nullptr)
        co_return;
    ContinuePulse pulse(button->get_Size());
    while (GameUtf8(KestoEngine::Application::get_loadedLevelName()) == "Intro")
    {
        button->set_Size(pulse.Step(KestoEngine::Time::get_deltaTime()));
        co_yield nullptr;
    }
}
} // namespace

ContinuePulse::ContinuePulse(KestoEngine::Vector2 size) : start(size), inflated(size.x + 20.0f, size.y + 10.0f)
{
}

KestoEngine::Vector2 ContinuePulse::Step(float deltaTime)
{
    auto lerp = [](KestoEngine::Vector2 a, KestoEngine::Vector2 b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return KestoEngine::Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    };
    if (phase == 2)
    {
        phase = 0;
        progress = 0.0f;
        return start;
    }
    const float rate = phase == 0 ? 1.0f : 2.0f;
    progress += deltaTime * rate;
    const KestoEngine::Vector2 size = phase == 0 ? lerp(start, inflated, progress) : lerp(inflated, start, progress);
    if (progress >= 1.0f)
    {
        phase += 1;
        progress = 0.0f;
    }
    return size;
}

int32_t ChapterForWins(int32_t won)
{
    if (won < 1)
        return 1;
    if (won < 50)
        return won / 10 + 2;
    return won < 70 ? 7 : 8;
}

void StoryManager::ctor()
{
    MonoBehaviour::ctor();
    page = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kPageSlots);
    panels = lintra::NewArrayOf<dfPanel*>(lintra::ClassOf<dfPanel*>(), kPageSlots);
    chapterLengths = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), kChapterCount);
    for (int32_t i = 0; i < kChapterCount; ++i)
        chapterLengths->At(i) = kChapterLengths[i];
}

void StoryManager::BuildChapterText()
{
    chapterText = TextGrid::New(kChapterCount, kMostPages);
    for (int32_t chapter = 0; chapter < kChapterCount; ++chapter)
        for (int32_t index = 0; index < kMostPages; ++index)
        {
            const ChapterPageText& text = kChapterText[chapter][index];
            chapterText->Set(chapter, index,
                             text.token != nullptr ? LocalisedText(text.token, text.english) : GameText(""));
        }
}

lintra::String* StoryManager::PageText(int32_t chapter, int32_t pageIndex)
{
    if (chapterText == nullptr || !chapterText->Contains(chapter - 1, pageIndex))
        return GameText("");
    return chapterText->Get(chapter - 1, pageIndex);
}

int32_t StoryManager::DueChapter()
{
    int32_t chapter = ChapterForWins(gameManager->reversiLevelsWon);
    Game::IntArray tile = gameManager->activeTile;
    if (tile != nullptr && tile->Length() >= 2 && tile->At(0) >= 0 && tile->At(1) >= 0 &&
        gameManager->ReversiReturnSuccessfully == 1 &&
        allTilesAreTobeCompleted(kFinishedTileLevel, tile->At(0), tile->At(1)))
        chapter = kFinalChapter;
    if (!gameManager->GetGameFlowActive())
        chapter = kFinalChapter;
    return chapter;
}

void StoryManager::Start()
{
    gameManager = GameManager::instance;
    BuildChapterText();
    if (gameManager == nullptr)
    {
        GameError("[StoryManager] No game state to tell the story of");
        return;
    }
    const int32_t chapter = DueChapter();
    if (chapter == gameManager->currentStoryProgress)
    {
        gameManager->GoToWorldScene();
        return;
    }
    gameManager->currentStoryProgress = chapter;
    if (!LoadChapter(chapter))
        return;
    screenWidth = KestoEngine::Screen::get_width();
    screenHeight = KestoEngine::Screen::get_height();
    if (GUIManager != nullptr)
    {
        GUIManager->set_FixedWidth(screenWidth);
        GUIManager->set_FixedHeight(screenHeight);
    }
    ResizePanel(story, storyBG);
    PositionButton();
    ResizeGradient();
    if (storyText != nullptr)
        storyText->set_Text(PageText(chapter, 0));
    if (CoverPanel != nullptr)
        CoverPanel->Hide();
}

void StoryManager::Update()
{
    if (!b_pulseContinueButtonStarted && KestoEngine::Time::get_timeSinceLevelLoad() > kPulseAfterSeconds)
    {
        b_pulseContinueButtonStarted = true;
        StartCoroutine(PulseContinueButton());
    }
}

System::Collections::IEnumerator* StoryManager::PulseContinueButton()
{
    return Pulse(this);
}

GameObjectArray StoryManager::ChapterPages(int32_t chapter)
{
    switch (chapter)
    {
    case 1: return Story1Prefabs;
    case 2: return Story2Prefabs;
    case 3: return Story3Prefabs;
    case 4: return Story4Prefabs;
    case 5: return Story5Prefabs;
    case 6: return Story6Prefabs;
    case 7: return Story7Prefabs;
    case 8: return Story8Prefabs;
    case 9: return Story9Prefabs;
    default: return nullptr;
    }
}

bool StoryManager::LoadChapter(int32_t ID)
{
    if (ID < 1 || ID > kChapterCount)
    {
        GameError("[StoryManager] There is no chapter " + std::to_string(ID));
        return false;
    }
    currentChapter = ID;
    currentChapterLength = chapterLengths->At(ID - 1);
    GameObjectArray pages = ChapterPages(ID);
    const int32_t given = pages != nullptr ? pages->Length() : 0;
    if (given < currentChapterLength)
    {
        GameError("[StoryManager] Chapter " + std::to_string(ID) + " has " + std::to_string(given) +
                  " page objects for its " + std::to_string(currentChapterLength) + " pages");
        return false;
    }
    for (int32_t i = 0; i < currentChapterLength; ++i)
    {
        KestoEngine::GameObject* object = pages->At(i);
        dfPanel* panel = object != nullptr ? object->GetComponent<dfPanel>() : nullptr;
        if (panel == nullptr)
        {
            GameError("[StoryManager] Page " + std::to_string(i) + " of chapter " + std::to_string(ID) +
                      " has no panel");
            return false;
        }
        object->SetActive(true);
        page->At(i) = object;
        panels->At(i) = panel;
        panel->set_ZOrder(1);
        panel->Hide();
        setRoot(object);
    }
    panels->At(0)->Show();
    return true;
}

void StoryManager::nextPanel()
{
    step += 1;
    if (step < currentChapterLength)
    {
        panels->At(step - 1)->Hide();
        lintra::String* text = PageText(currentChapter, step);
        GameLog(std::to_string(currentChapter) + "showing panel " + std::to_string(step) + "///" + GameUtf8(text));
        if (storyText != nullptr)
            storyText->set_Text(text);
        panels->At(step)->Show();
    }
    else if (gameManager != nullptr)
        gameManager->GoToWorldScene();
}

void StoryManager::HandleScreenOkayClick()
{
    nextPanel();
}

bool StoryManager::isUpgraded(int32_t ID, int32_t Val, int32_t Targetcol, int32_t Targetrow)
{
    // A cell the grid lacks (a save from elsewhere) counts as not upgraded.
    auto level = [this](int32_t column, int32_t row, int32_t& value) {
        Game::IntArray world = gameManager != nullptr ? gameManager->world : nullptr;
        const int32_t size = GameManager::kWorldSize;
        if (world == nullptr || column < 0 || row < 0 || column >= size || row >= size ||
            world->Length() < size * size)
            return false;
        value = world->At(column * size + row);
        return true;
    };
    int32_t tileLevel = 0, targetLevel = 0;
    const int32_t size = GameManager::kWorldSize;
    if (ID < 0 || !level(ID % size, ID / size, tileLevel) || !level(Targetcol, Targetrow, targetLevel))
        return false;
    return tileLevel >= Val && targetLevel > kPlayedTileLevel;
}

bool StoryManager::allTilesAreTobeCompleted(int32_t val, int32_t Targetcol, int32_t Targetrow)
{
    bool all = true;
    for (int32_t i = 0; i < GameManager::kWorldSize * GameManager::kWorldSize; ++i)
        all = isUpgraded(i, val, Targetcol, Targetrow) && all;
    return all;
}

void StoryManager::setRoot(KestoEngine::GameObject* go)
{
    if (go == nullptr)
        return;
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText(kStoryRoot));
    if (root == nullptr)
    {
        GameError(std::string("[StoryManager] No \"") + kStoryRoot + "\" to show the pages under");
        return;
    }
    go->get_transform()->set_parent(root->get_transform());
}

void StoryManager::ResizePanel(dfPanel* panelToResize, dfPanel* bgToResize)
{
    ResizeStoryPanel(panelToResize, bgToResize, screenWidth, screenHeight);
}

void StoryManager::PositionButton()
{
    PositionStoryButton(nextButton, storyText, screenHeight);
    if (nextButton != nullptr)
        nextButton->set_ZOrder(12);
}

void StoryManager::ResizeGradient()
{
    ResizeStoryGradient(gradient, story, screenWidth);
    if (storyText != nullptr)
        storyText->set_ZOrder(11);
    if (gradient != nullptr)
        gradient->set_ZOrder(10);
}
} // namespace Game
