// The story screens: the chapter due by wins and by the finished world (and saved as progress),
// a chapter shown before leaving at once, pages turned by the continue popup and by nothing else,
// the layout for the screen's width, the continue button's pulse, and chapters whose page
// objects are missing or lack their panel.
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/IntroManager.h"
#include "Game/Shell/StoryLayout.h"
#include "Game/Shell/StoryManager.h"
#include "Game/Shell/StoryPopUpManager.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>

namespace StoryManagerTests
{
using Game::StoryManager;

namespace
{
constexpr int kChapterLengths[StoryManager::kChapterCount] = {5, 3, 3, 2, 1, 2, 2, 2, 6};

class StoryTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        game = NewGameManager();
        game->LOCALISATION_ENABLED = false;
        root = NewGuiRoot();
        Under(NewObject("Story"), root->get_gameObject());
        manager = NewObject(StoryManager::kObjectName)->AddComponent<StoryManager>();
        manager->story = Control<dfPanel>("StoryPanel", root->get_gameObject());
        manager->story->set_Size(KestoEngine::Vector2(750.0f, 1080.0f));
        manager->storyBG = Control<dfPanel>("Background", manager->story->get_gameObject());
        manager->gradient = Control<dfPanel>("Gradient", manager->story->get_gameObject());
        manager->storyText = Control<dfLabel>("Text", manager->story->get_gameObject());
        manager->nextButton = Control<dfButton>("Continue", manager->story->get_gameObject());
        manager->CoverPanel = Control<dfPanel>("Cover", root->get_gameObject());
        for (int32_t chapter = 1; chapter <= StoryManager::kChapterCount; ++chapter)
            Pages(chapter) = NewPages(chapter, kChapterLengths[chapter - 1]);
    }

    KestoEngine::GameObject* Under(KestoEngine::GameObject* child, KestoEngine::GameObject* parent)
    {
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }

    template <class T>
    T* Control(const char* name, KestoEngine::GameObject* parent)
    {
        return Under(NewObject(name), parent)->AddComponent<T>();
    }

    Game::GameObjectArray NewPages(int32_t chapter, int32_t count)
    {
        auto pages = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), count);
        for (int32_t i = 0; i < count; ++i)
        {
            const std::string name = "Chapter " + std::to_string(chapter) + " Page " + std::to_string(i + 1);
            pages->At(i) = NewObject(name.c_str());
            pages->At(i)->AddComponent<dfPanel>();
            pages->At(i)->SetActive(false);
        }
        return pages;
    }

    Game::GameObjectArray& Pages(int32_t chapter)
    {
        Game::GameObjectArray* arrays[] = {&manager->Story1Prefabs, &manager->Story2Prefabs, &manager->Story3Prefabs,
                                           &manager->Story4Prefabs, &manager->Story5Prefabs, &manager->Story6Prefabs,
                                           &manager->Story7Prefabs, &manager->Story8Prefabs, &manager->Story9Prefabs};
        return *arrays[chapter - 1];
    }

    // Every world tile at the level given, one of them (or none, -1) at another.
    void SetWorld(int32_t level, int32_t odd = -1, int32_t oddLevel = 0)
    {
        for (int32_t i = 0; i < game->world->Length(); ++i)
            game->world->At(i) = i == odd ? oddLevel : level;
    }

    bool LeftForTheWorld() const { return Utf8(game->nextLevelToLoad) == "World"; }

    Game::GameManager* game = nullptr;
    dfGUIManager* root = nullptr;
    StoryManager* manager = nullptr;
};
} // namespace

TEST(StoryChapters, TheChapterOfTheWinsStepsByTensThenFromFiftyToSeventy)
{
    const std::pair<int32_t, int32_t> cases[] = {{-3, 1}, {0, 1},  {1, 2},  {9, 2},  {10, 3}, {18, 3}, {25, 4},
                                                 {35, 5}, {49, 6}, {50, 7}, {55, 7}, {69, 7}, {70, 8}, {80, 8}};
    for (const auto& [won, chapter] : cases)
        EXPECT_EQ(Game::ChapterForWins(won), chapter) << won << " wins";
}

TEST_F(StoryTest, TheDueChapterIsShownFromItsFirstPageAndSavedAsProgress)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {18, 3}, {25, 4}, {35, 5}, {55, 7}, {80, 8}};
    for (const auto& [won, chapter] : cases)
    {
        SCOPED_TRACE(std::to_string(won) + " wins");
        game->reversiLevelsWon = won;
        game->currentStoryProgress = 0;
        manager->step = 0;
        manager->Start();
        EXPECT_EQ(game->currentStoryProgress, chapter);
        EXPECT_EQ(manager->currentChapter, chapter);
        EXPECT_EQ(manager->currentChapterLength, kChapterLengths[chapter - 1]);
        EXPECT_EQ(Utf8(manager->storyText->get_Text()), Utf8(manager->chapterText->Get(chapter - 1, 0)));
        EXPECT_FALSE(LeftForTheWorld());
        // The first page shown, the others hidden, all under the story's root at z-order 1.
        for (int32_t i = 0; i < kChapterLengths[chapter - 1]; ++i)
        {
            dfPanel* panel = manager->panels->At(i);
            EXPECT_EQ(panel->get_IsVisible(), i == 0) << "page " << i;
            EXPECT_EQ(panel->get_ZOrder(), 1);
            EXPECT_EQ(Utf8(panel->get_transform()->get_parent()->get_gameObject()->get_name()), "Story");
        }
        EXPECT_FALSE(manager->CoverPanel->get_IsVisible());
    }
}

TEST_F(StoryTest, AChapterShownBeforeGoesStraightToTheWorldMap)
{
    game->reversiLevelsWon = 12;
    game->currentStoryProgress = 3;
    manager->Start();
    EXPECT_TRUE(LeftForTheWorld());
    EXPECT_EQ(manager->currentChapter, 0);
    EXPECT_FALSE(manager->Story3Prefabs->At(0)->get_activeSelf());
    EXPECT_TRUE(manager->CoverPanel->get_IsVisible());
}

TEST_F(StoryTest, ASuccessfulReturnToTheFinishedWorldGivesTheLastChapterOnItsPictureAlone)
{
    struct Case
    {
        const char* what;
        int32_t oddTile; // a tile at level 5, or -1
        int32_t returned;
        int32_t chapter;
    };
    const Case cases[] = {{"every tile finished", -1, 1, 9}, {"one tile at 5", 7, 1, 5}, {"a return flag of 0", -1, 0, 5}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        SetWorld(6, test.oddTile, 5);
        game->activeTile->At(0) = 2;
        game->activeTile->At(1) = 3;
        game->ReversiReturnSuccessfully = test.returned;
        game->reversiLevelsWon = 33;
        game->currentStoryProgress = 0;
        manager->Start();
        EXPECT_EQ(game->currentStoryProgress, test.chapter);
        if (test.chapter == 9)
            EXPECT_EQ(Utf8(manager->storyText->get_Text()), "");
    }
    // The target tile is read at (column, row): a finished world but the played tile at 4 is no end.
    SetWorld(6, 3 * 5 + 2, 4);
    EXPECT_TRUE(manager->isUpgraded(0, 6, 2, 2));
    EXPECT_FALSE(manager->isUpgraded(0, 6, 3, 2));
    // A tile outside the 5 x 5 world (a damaged save) is not upgraded.
    EXPECT_FALSE(manager->isUpgraded(25, 6, 2, 2));
    EXPECT_FALSE(manager->isUpgraded(0, 6, 5, 0));
}

TEST_F(StoryTest, TheContinueAnswerTurnsThePagesOfChapterFourThenLeaves)
{
    auto* popups = NewObject("StoryPopUpManager")->AddComponent<Game::StoryPopUpManager>();
    game->reversiLevelsWon = 25;
    manager->Start();
    popups->Start();
    ASSERT_EQ(popups->sm, manager);
    // YES and NO answers turn nothing.
    popups->popUpDissmissedByUser(Text("Continue"), Game::PopUpManager::kYes);
    popups->popUpDissmissedByUser(Text("Continue"), Game::PopUpManager::kNo);
    EXPECT_EQ(manager->step, 0);
    popups->popUpDissmissedByUser(Text("Continue"), Game::PopUpManager::kDismissed);
    EXPECT_TRUE(LoggedLine("override popUp Dissmissed By User:: Continue"));
    EXPECT_TRUE(LoggedLine("4showing panel 1///The Quibs began to build a new world together."));
    EXPECT_FALSE(manager->panels->At(0)->get_IsVisible());
    EXPECT_TRUE(manager->panels->At(1)->get_IsVisible());
    EXPECT_EQ(Utf8(manager->storyText->get_Text()), "The Quibs began to build a new world together.");
    EXPECT_FALSE(LeftForTheWorld());
    popups->popUpDissmissedByUser(Text("Continue"), Game::PopUpManager::kDismissed);
    EXPECT_TRUE(LeftForTheWorld());
}

TEST_F(StoryTest, TheTextsComeFromTheTableWhenLocalisationIsOn)
{
    AddTextResource(Game::CSVReader::kTablePath, "STORYtwelve,With more hands,Con más manos\n");
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    game->LOCALISATION_LANGUAGE = 2;
    game->reversiLevelsWon = 25;
    manager->Start();
    EXPECT_EQ(Utf8(manager->storyText->get_Text()), "Con más manos");
}

TEST_F(StoryTest, WiderThan640ThePanelTakes85PercentCentredAndItsBackgroundKeepsTheScreen)
{
    struct Case
    {
        int32_t width;
        float panelWidth;
        float margin;
    };
    for (const Case& test : {Case{750, 637.5f, 56.25f}, Case{600, 600.0f, 0.0f}, Case{640, 640.0f, 0.0f}})
    {
        SCOPED_TRACE(test.width);
        manager->story->set_Size(KestoEngine::Vector2(750.0f, 1080.0f));
        manager->story->set_RelativePosition(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
        manager->storyBG->set_RelativePosition(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
        manager->gradient->set_RelativePosition(KestoEngine::Vector3(0.0f, 700.0f, 0.0f));
        manager->gradient->set_Size(KestoEngine::Vector2(750.0f, 300.0f));
        manager->screenWidth = test.width;
        manager->screenHeight = 1334;
        manager->ResizePanel(manager->story, manager->storyBG);
        EXPECT_FLOAT_EQ(manager->story->get_Width(), test.panelWidth);
        EXPECT_FLOAT_EQ(manager->story->get_Height(), 1080.0f * test.panelWidth / 1080.0f);
        EXPECT_NEAR(manager->story->get_RelativePosition().x, test.margin, 1e-3f);
        EXPECT_FLOAT_EQ(manager->storyBG->get_Width(), static_cast<float>(test.width));
        EXPECT_FLOAT_EQ(manager->storyBG->get_Height(), 1334.0f);
        EXPECT_NEAR(manager->storyBG->get_RelativePosition().x, -test.margin, 1e-3f);
        manager->ResizeGradient();
        EXPECT_NEAR(manager->gradient->get_RelativePosition().x, -test.margin, 1e-3f);
        EXPECT_NEAR(manager->gradient->get_RelativePosition().y, 700.0f, 1e-3f);
        EXPECT_FLOAT_EQ(manager->gradient->get_Width(), static_cast<float>(test.width));
        EXPECT_EQ(manager->gradient->get_ZOrder(), 10);
        EXPECT_EQ(manager->storyText->get_ZOrder(), 11);
    }
    // A 1000-pixel-high panel at 750 wide: 1000 x 637.5 / 1080 high.
    manager->story->set_Size(KestoEngine::Vector2(750.0f, 1000.0f));
    manager->screenWidth = 750;
    manager->ResizePanel(manager->story, manager->storyBG);
    EXPECT_NEAR(manager->story->get_Height(), 1000.0f * 637.5f / 1080.0f, 1e-3f);
}

TEST_F(StoryTest, TheButtonStandsTwoFifthsDownTheRoomBelowTheText)
{
    manager->storyText->set_RelativePosition(KestoEngine::Vector3(40.0f, 820.0f, 0.0f));
    manager->storyText->set_Size(KestoEngine::Vector2(560.0f, 240.0f));
    manager->nextButton->set_RelativePosition(KestoEngine::Vector3(170.0f, 0.0f, 0.0f));
    manager->nextButton->set_Size(KestoEngine::Vector2(300.0f, 100.0f));
    manager->screenHeight = 1334;
    manager->PositionButton();
    // Text bottom 1060 from the top; the room below it less the button, 174, two fifths of it.
    EXPECT_NEAR(manager->nextButton->get_RelativePosition().y, 1060.0f + 174.0f * 0.4f, 1e-3f);
    EXPECT_NEAR(manager->nextButton->get_RelativePosition().x, 170.0f, 1e-3f);
    EXPECT_EQ(manager->nextButton->get_ZOrder(), 12);
}

TEST(ContinuePulse, GrowsByTwentyAndTenOverASecondAndShrinksBackInHalfOne)
{
    Game::ContinuePulse pulse(KestoEngine::Vector2(300.0f, 100.0f));
    KestoEngine::Vector2 size;
    for (int frame = 0; frame < 10; ++frame)
        size = pulse.Step(0.05f);
    EXPECT_NEAR(size.x, 310.0f, 1e-3f);
    EXPECT_NEAR(size.y, 105.0f, 1e-3f);
    for (int frame = 0; frame < 10; ++frame)
        size = pulse.Step(0.05f);
    EXPECT_NEAR(size.x, 320.0f, 1e-3f);
    EXPECT_NEAR(size.y, 110.0f, 1e-3f);
    for (int frame = 0; frame < 5; ++frame)
        size = pulse.Step(0.05f);
    EXPECT_NEAR(size.x, 310.0f, 1e-3f);
    for (int frame = 0; frame < 5; ++frame)
        size = pulse.Step(0.05f);
    EXPECT_NEAR(size.x, 300.0f, 1e-3f);
    EXPECT_NEAR(size.y, 100.0f, 1e-3f);
    // A frame at rest, then the next breath begins.
    EXPECT_NEAR(pulse.Step(0.05f).x, 300.0f, 1e-3f);
    EXPECT_NEAR(pulse.Step(0.05f).x, 301.0f, 1e-3f);
}

TEST_F(StoryTest, TheButtonStartsPulsingOnceAfterTwoSeconds)
{
    SetLoadedLevelName("Intro");
    SetEngineTime(1.9);
    manager->Update();
    EXPECT_FALSE(manager->b_pulseContinueButtonStarted);
    SetEngineTime(2.05);
    manager->Update();
    EXPECT_TRUE(manager->b_pulseContinueButtonStarted);
}

TEST_F(StoryTest, AChapterShortOfPagesOrAPageWithoutAPanelIsOneErrorAndNoChapter)
{
    manager->Story4Prefabs = NewPages(4, 1);
    EXPECT_FALSE(manager->LoadChapter(4));
    EXPECT_TRUE(LoggedLine("[StoryManager] Chapter 4 has 1 page objects for its 2 pages"));
    manager->Story2Prefabs->At(1) = NewObject("No panel");
    EXPECT_FALSE(manager->LoadChapter(2));
    EXPECT_TRUE(LoggedLine("[StoryManager] Page 1 of chapter 2 has no panel"));
    game->reversiLevelsWon = 3;
    manager->Start();
    // The chapter is due all the same (and saved); nothing of it is shown.
    EXPECT_EQ(game->currentStoryProgress, 2);
    EXPECT_TRUE(manager->CoverPanel->get_IsVisible());
    EXPECT_FALSE(LeftForTheWorld());
}

TEST_F(StoryTest, TheIntroShowsItsFiveLinesOnePanelEachThenTheWorldMap)
{
    auto* intro = NewObject("Intro")->AddComponent<Game::IntroManager>();
    intro->panels = lintra::NewArrayOf<dfPanel*>(lintra::ClassOf<dfPanel*>(), 5);
    for (int32_t i = 0; i < 5; ++i)
        intro->panels->At(i) = Control<dfPanel>(("Panel " + std::to_string(i)).c_str(), root->get_gameObject());
    intro->storyText = manager->storyText;
    intro->Start();
    EXPECT_TRUE(intro->panels->At(0)->get_IsVisible());
    EXPECT_FALSE(intro->panels->At(4)->get_IsVisible());
    std::string first = Utf8(intro->storyText->get_Text());
    EXPECT_FALSE(first.empty());
    for (int32_t step = 1; step < 5; ++step)
    {
        intro->nextPanel();
        EXPECT_TRUE(LoggedLine("showing panel " + std::to_string(step)));
        EXPECT_TRUE(intro->panels->At(step)->get_IsVisible());
        EXPECT_FALSE(intro->panels->At(step - 1)->get_IsVisible());
        EXPECT_NE(Utf8(intro->storyText->get_Text()), first);
    }
    EXPECT_FALSE(LeftForTheWorld());
    intro->nextPanel();
    EXPECT_TRUE(LeftForTheWorld());
}
} // namespace StoryManagerTests
