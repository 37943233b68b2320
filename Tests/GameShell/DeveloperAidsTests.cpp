// The developer aids: the quality tier by the device's graphics memory (what the game state takes
// at start), the profiler's log and label, the frame-rate label on the engine's clock, the debug
// panel over the world grid and its apply that changes all or nothing, and the achievements test
// component's event texts.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/AchievementsTest.h"
#include "Game/Shell/DebugPanelManager.h"
#include "Game/Shell/FramesPerSecond.h"
#include "Game/Shell/RunTimeProfiler.h"
#include "Kits/GuiKit/dfTextbox.h"
#include "Kits/Host/HostDevice.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>

namespace DeveloperAidsTests
{
using Game::GameManager;

void DescribeGraphicsMemory(int megabytes)
{
    HostDeviceDescription device = HostCurrentDevice();
    device.graphicsMemoryMB = megabytes;
    SetHostDeviceDescription(device);
}

class DeveloperAidsTest : public GameShellTest
{
protected:
    void TearDown() override
    {
        ResetHostDeviceDescription();
        GameShellTest::TearDown();
    }

    KestoEngine::GameObject* NewChild(KestoEngine::GameObject* parent, const char* name)
    {
        KestoEngine::GameObject* child = NewObject(name);
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }
};

TEST_F(DeveloperAidsTest, TheTierFollowsTheDescribedGraphicsMemoryAndTheGameStateTakesItAtStart)
{
    struct Case
    {
        int megabytes;
        const char* tier;
    };
    const Case cases[] = {{64, "Low"},   {128, "Low"},       {129, "Medium"},    {256, "Medium"},
                          {257, "High"}, {512, "High"},      {513, "Very High"}, {1024, "Very High"}};
    Game::RunTimeProfiler* profiler = Game::RunTimeProfiler::NewPlain();
    for (const Case& entry : cases)
    {
        DescribeGraphicsMemory(entry.megabytes);
        EXPECT_EQ(profiler->QualityValue(), entry.megabytes);
        EXPECT_EQ(Utf8(profiler->Quality()), entry.tier) << entry.megabytes;
    }
    // Without a figure of its own the device answers the graphics device's estimate.
    ResetHostDeviceDescription();
    EXPECT_EQ(profiler->QualityValue(), KestoEngine::SystemInfo::get_graphicsMemorySize());

    DescribeGraphicsMemory(257);
    GameManager* game = NewGameManager();
    game->Start();
    EXPECT_EQ(Utf8(game->Quality), "not yet found") << "without the classification client the text stays";
    NewObject("CelManager")->AddComponent<Game::CelManager>();
    game->Start();
    EXPECT_EQ(Utf8(game->Quality), "High");
}

TEST_F(DeveloperAidsTest, TheProfilerLogsOnOneLineAndItsLabelBreaksBeforeTheSystemMemory)
{
    DescribeGraphicsMemory(129);
    const std::string system = std::to_string(KestoEngine::SystemInfo::get_systemMemorySize());
    NewGuiRoot();
    KestoEngine::GameObject* prefab = NewObject("Info Label");
    prefab->AddComponent<dfLabel>();
    prefab->SetActive(false);

    auto* profiler = NewObject("Developer Aids")->AddComponent<Game::RunTimeProfiler>();
    profiler->ShowInfo = true;
    profiler->textOutput = prefab;
    profiler->Start();
    profiler->Update();
    EXPECT_TRUE(LoggedLine("Setting are set to Medium\ngraphicsMemorySize = 129,   systemMemorySize = " + system));
    ASSERT_NE(profiler->tp, nullptr);
    EXPECT_EQ(Utf8(profiler->tp->get_Text()),
              "Setting are set to Medium\ngraphicsMemorySize = 129,   \nsystemMemorySize = " + system);
    EXPECT_EQ(Utf8(profiler->textgo->get_transform()->get_parent()->get_gameObject()->get_name()), "UI Root");
}

TEST_F(DeveloperAidsTest, TheFrameRateLabelShowsTheMeanOfEachHalfSecondInItsBandsColour)
{
    struct Case
    {
        int framesPerSecond;
        const char* text;
    };
    const Case cases[] = {{20, "[color yellow]FPS: 20.00[color]"},
                          {8, "[color red]FPS: 8.00[color]"},
                          {32, "[color green]FPS: 32.00[color]"}};
    // The engine's clock set straight to each frame's time, so every frame lasts exactly its step.
    double now = 0.0;
    SetEngineTime(now);
    for (const Case& entry : cases)
    {
        auto* label = NewObject("FPS")->AddComponent<dfLabel>();
        label->set_Text(Text(""));
        auto* rate = label->get_gameObject()->AddComponent<Game::FramesPerSecond>();
        rate->target = label;
        const double step = 1.0 / entry.framesPerSecond;
        // Not before half a second has passed.
        for (int frame = 0; frame < entry.framesPerSecond / 2 - 1; ++frame)
        {
            GetTimeManagerIfExists()->SetTime(now += step);
            rate->UpdateFramesPerSecondDisplay();
        }
        EXPECT_EQ(Utf8(label->get_Text()), "") << entry.framesPerSecond;
        for (int frame = 0; frame < entry.framesPerSecond; ++frame)
        {
            GetTimeManagerIfExists()->SetTime(now += step);
            rate->UpdateFramesPerSecondDisplay();
        }
        EXPECT_EQ(Utf8(label->get_Text()), entry.text);
    }
    // The bands' edges.
    EXPECT_EQ(Game::FramesPerSecondText(9.99f), "[color red]FPS: 9.99[color]");
    EXPECT_EQ(Game::FramesPerSecondText(10.0f), "[color yellow]FPS: 10.00[color]");
    EXPECT_EQ(Game::FramesPerSecondText(24.99f), "[color yellow]FPS: 24.99[color]");
    EXPECT_EQ(Game::FramesPerSecondText(25.0f), "[color green]FPS: 25.00[color]");
}

class DebugPanelTest : public DeveloperAidsTest
{
protected:
    void SetUp() override
    {
        DeveloperAidsTest::SetUp();
        game = NewGameManager();
        panel = NewObject("DebugPanel");
        KestoEngine::GameObject* holder = NewChild(panel, "Holder");
        for (int column = 0; column < 5; ++column)
        {
            KestoEngine::GameObject* col = NewChild(holder, ("col" + std::to_string(column)).c_str());
            for (int row = 0; row < 5; ++row)
                boxes[column][row] = NewChild(col, ("B" + std::to_string(row)).c_str())->AddComponent<dfTextbox>();
        }
        level = NewChild(holder, "ReversiLevel")->AddComponent<dfTextbox>();
        for (int column = 0; column < 5; ++column)
            for (int row = 0; row < 5; ++row)
                GameManager::Cell(game->world, column, row) = column * 10 + row;
        game->SetreversiLevelProgress(17);
        manager = panel->AddComponent<Game::DebugPanelManager>();
        manager->Start();
    }

    GameManager* game = nullptr;
    KestoEngine::GameObject* panel = nullptr;
    dfTextbox* boxes[5][5] = {};
    dfTextbox* level = nullptr;
    Game::DebugPanelManager* manager = nullptr;
};

TEST_F(DebugPanelTest, ThePanelShowsTheGridAndAppliesItsEditsToBothGridsAndTheLevels)
{
    EXPECT_EQ(Utf8(boxes[3][1]->get_Text()), "31");
    EXPECT_EQ(Utf8(boxes[0][4]->get_Text()), "4");
    EXPECT_EQ(Utf8(level->get_Text()), "17");

    game->firstTimeInWorldTileSet = true;
    game->TutorialactiveTileStage = 0;
    boxes[3][1]->set_Text(Text(" -2 "));
    boxes[4][0]->set_Text(Text("+6"));
    level->set_Text(Text("23"));
    manager->setVars();
    EXPECT_EQ(GameManager::Cell(game->world, 3, 1), -2);
    EXPECT_EQ(GameManager::Cell(game->world, 4, 0), 6);
    EXPECT_EQ(GameManager::Cell(game->world, 2, 2), 22);
    EXPECT_EQ(Values(game->newWorld), Values(game->world));
    EXPECT_EQ(game->GetreversiLevelProgress(), 23);
    EXPECT_EQ(game->GetreversiLevelToServe(), 23);
    EXPECT_FALSE(game->firstTimeInWorldTileSet);
    EXPECT_EQ(game->TutorialactiveTileStage, 3);
}

TEST_F(DebugPanelTest, ABoxThatIsNoWholeNumberChangesNothingAndIsNamed)
{
    const std::vector<int32_t> world = Values(game->world);
    const std::vector<int32_t> newWorld = Values(game->newWorld);
    game->firstTimeInWorldTileSet = true;
    boxes[0][0]->set_Text(Text("9"));
    boxes[2][3]->set_Text(Text("4x"));
    manager->setVars();
    EXPECT_EQ(Values(game->world), world);
    EXPECT_EQ(Values(game->newWorld), newWorld);
    EXPECT_EQ(game->GetreversiLevelProgress(), 17);
    EXPECT_TRUE(game->firstTimeInWorldTileSet);
    EXPECT_TRUE(LoggedContaining("\"DebugPanel/Holder/col2/B3\" holds \"4x\", not a whole number: nothing applied"));

    // So does a level box out of the 32-bit range, and a missing box stops the refresh there.
    boxes[2][3]->set_Text(Text("4"));
    level->set_Text(Text("99999999999"));
    manager->setVars();
    EXPECT_EQ(Values(game->world), world);
    KestoEngine::Object::DestroyImmediate(level->get_gameObject());
    ClearLog();
    manager->refreshText();
    EXPECT_TRUE(LoggedContaining("No text box \"DebugPanel/Holder/ReversiLevel\""));
}

TEST_F(DeveloperAidsTest, TheAchievementsTestShowsEachEventOfTheManager)
{
    using Manager = Game::AchievementsManager;
    Manager::LoginSuccessEvent = nullptr;
    Manager::LoginFailEvent = nullptr;
    Manager::LogoutSuccessEvent = nullptr;
    Manager::LogoutFailEvent = nullptr;
    Manager::AddAchievementSuccessEvent = nullptr;
    Manager::AddAchievementFailEvent = nullptr;
    auto* test = NewObject("Developer Aids")->AddComponent<Game::AchievementsTest>();
    test->Start();
    EXPECT_EQ(Utf8(test->m_LastMessage), "Null");
    Manager::LoginFailEvent->Invoke(Text("no network"));
    EXPECT_EQ(Utf8(test->m_LastMessage), "OnLoginFailEvent no network");
    Manager::LoginSuccessEvent->Invoke();
    EXPECT_EQ(Utf8(test->m_LastMessage), "OnLoginSuccessEvent");
    Manager::AddAchievementFailEvent->Invoke(Text("busy"));
    EXPECT_EQ(Utf8(test->m_LastMessage), "OnAddAchievementFailEvent busy");
    Manager::LogoutSuccessEvent->Invoke();
    EXPECT_EQ(Utf8(test->m_LastMessage), "OnLogoutSuccessEvent");
    // Gone with its object, it answers no more.
    test->OnDestroy();
    EXPECT_EQ(Manager::LoginSuccessEvent, nullptr);
    EXPECT_EQ(Manager::AddAchievementFailEvent, nullptr);
}
} // namespace DeveloperAidsTests
