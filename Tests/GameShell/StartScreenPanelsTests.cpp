// The start screen's information pages and its way into play: the rich texts and their link
// buttons, the links a rich text opens, the panels opened with localisation off and on, and the
// snapshot transition's draw steps, scene change and clean-up.
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/InfoRichText.h"
#include "Game/Shell/MoreInfoPanelManager.h"
#include "Game/Shell/ScreenShotLoader.h"
#include "Game/Shell/StartManager.h"
#include "Game/Shell/dfLinkOpener.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Kits/Host/HostURLOpener.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace StartScreenPanelsTests
{
using Game::ScreenShotLoader;
using Game::StartManager;

class StartScreenPanelsTest : public GameShellTest
{
protected:
    // The game state with a table of the pages' tokens, their texts marked by the token.
    Game::GameManager* LocalisedGame()
    {
        std::string table;
        for (const char* token : {"INFOtwentyfour", "INFOtwentyfive", "INFOtwentysix", "INFOtwentyseven",
                                  "INFOtwentyeight", "INFOtwentynine", "INFOthirtyseven", "MOXAone", "MOXAtwo",
                                  "MOXAthree", "MOXAfour"})
            table += std::string(token) + ",en " + token + ",es " + token + "\n";
        AddTextResource(Game::CSVReader::kTablePath, table);
        Game::GameManager* game = NewGameManager();
        game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
        game->LOCALISATION_ENABLED = true;
        game->LOCALISATION_LANGUAGE = 2;
        return game;
    }

    StartManager* NewStartManager(Game::GameManager* game)
    {
        auto* manager = NewObject(StartManager::kObjectName)->AddComponent<StartManager>();
        manager->gameManager = game;
        return manager;
    }
};

TEST_F(StartScreenPanelsTest, ThePagesRichTextsEndOnAGoldLinkBetweenTypographicQuotes)
{
    LocalisedGame();
    EXPECT_EQ(Game::GameInfoRichText("http://example.org/about"),
              "<p>es INFOtwentyfive</p><p><b>es INFOtwentysix</b><br><br>es INFOtwentyseven</p>"
              "<p><b>es INFOtwentyeight</b><br><br>es INFOtwentynine</p><p>es INFOthirtyseven"
              "<p><a href=\u201Chttp://example.org/about\u201D color=#f6c94c>example.org/about</a><br><br></p>"
              "<p><br><br><br><br><br><br></p>");
    EXPECT_EQ(Game::CampaignRichText("https://example.org/campaign"),
              "<p>es MOXAone</p><p>es MOXAtwo</p><p>es MOXAthree</p><p>es MOXAfour</p>"
              "<p><a href=\u201Chttps://example.org/campaign\u201D color=#f6c94c>example.org/campaign</a></p>"
              "<p><br><br><br><br><br><br></p>");
}

// 0.1 s after the page opens, the link button stands at the label's y + height less the page's
// offset, its x and z kept; before that it has not moved.
TEST_F(StartScreenPanelsTest, TheLinkButtonMovesToTheLabelsFootLessThePagesOffsetAfterATenthOfASecond)
{
    struct Case
    {
        System::Collections::IEnumerator* (StartManager::*step)();
        float offset;
    };
    StartManager* manager = NewStartManager(NewGameManager());
    auto* label = NewObject("Text (Rich Text)")->AddComponent<dfRichTextLabel>();
    label->set_RelativePosition(KestoEngine::Vector3(45.0f, 180.0f, 0.0f));
    label->set_Size(KestoEngine::Vector2(660.0f, 900.0f));
    auto* button = NewObject("Actual Button for link")->AddComponent<dfButton>();
    double time = 10.0;
    for (const Case& test : {Case{&StartManager::LateUpdateGILinkButton, 630.0f},
                             Case{&StartManager::LateUpdateMOXALinkButton, 500.0f}})
    {
        SCOPED_TRACE(test.offset);
        button->set_RelativePosition(KestoEngine::Vector3(12.0f, 40.0f, 3.0f));
        SetEngineTime(time);
        manager->StartCoroutine((manager->*test.step)());
        SetEngineTime(time + 0.05);
        EndFrame();
        EXPECT_FLOAT_EQ(button->get_RelativePosition().y, 40.0f);
        SetEngineTime(time + 0.11);
        EndFrame();
        const float foot = 180.0f + label->get_Height();
        EXPECT_FLOAT_EQ(button->get_RelativePosition().x, 12.0f);
        EXPECT_FLOAT_EQ(button->get_RelativePosition().y, foot - test.offset);
        EXPECT_FLOAT_EQ(button->get_RelativePosition().z, 3.0f);
        time += 1.0;
    }
    EXPECT_FALSE(LoggedContaining("to place the link button by"));
}

// Localisation off, game info opens as its prefab has it; on, a page without its rich-text label
// is one logged error, the page stays open as far as it was built and no link button is placed.
TEST_F(StartScreenPanelsTest, GameInfoKeepsItsPrefabTextUnlocalisedAndLogsAMissingLabelLocalised)
{
    Game::GameManager* game = LocalisedGame();
    StartManager* manager = NewStartManager(game);
    manager->GameInfoPrefab = NewObject("Game Info Prefab");
    manager->GameInfoPrefab->AddComponent<dfPanel>();

    game->LOCALISATION_ENABLED = false;
    manager->open_GameInfo();
    ASSERT_NE(manager->GameInfoGO, nullptr);
    EXPECT_FALSE(LoggedContaining("[StartManager] No"));

    game->LOCALISATION_ENABLED = true;
    manager->open_GameInfo();
    ASSERT_NE(manager->GameInfoGO, nullptr);
    EXPECT_TRUE(LoggedContaining("[StartManager] No rich-text label \"Text (Rich Text)\""));
    EXPECT_TRUE(LoggedContaining("[StartManager] No label \"Title_GameInfo\""));
}

// A translated control and the token its text comes from.
struct Control
{
    const char* object;
    const char* token;
    bool button;
};

// Localised, opening a panel (or a page) gives its labels and buttons their tokens' texts in the
// player's language. The controls stand in the scene beside a bare prefab, so each name finds one
// object.
void ExpectControlsFromTheirTokens(StartScreenPanelsTest& test, std::initializer_list<Control> controls,
                                   const std::function<void(Game::GameManager*)>& open)
{
    std::string table;
    for (const Control& control : controls)
        table += std::string(control.token) + ",en " + control.token + ",es " + control.token + "\n";
    test.AddTextResource(Game::CSVReader::kTablePath, table);
    Game::GameManager* game = test.NewGameManager();
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    game->LOCALISATION_LANGUAGE = 2;
    test.NewGuiRoot();
    for (const Control& control : controls)
    {
        KestoEngine::GameObject* object = test.NewObject(control.object);
        if (control.button)
            object->AddComponent<dfButton>();
        else
            object->AddComponent<dfLabel>();
    }
    open(game);
    for (const Control& control : controls)
    {
        SCOPED_TRACE(control.object);
        KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(control.object));
        ASSERT_NE(object, nullptr);
        const std::string text = Game::GameUtf8(control.button ? object->GetComponent<dfButton>()->get_Text()
                                                               : object->GetComponent<dfLabel>()->get_Text());
        EXPECT_EQ(text, std::string("es ") + control.token);
    }
}

// Localised, the options panel's labels and buttons take their tokens' texts in the player's
// language.
TEST_F(StartScreenPanelsTest, TheOptionsLabelsAndButtonsComeFromTheirTokens)
{
    ExpectControlsFromTheirTokens(*this,
                                  {
                                      {"Title_Options", "OPTIONSone", false},
                                      {"Music Label", "OPTIONSsix", false},
                                      {"Sound FX Label", "OPTIONSseven", false},
                                      {"Notifications Label", "OPTIONSeight", false},
                                      {"Tracking Label", "OPTIONSnine", false},
                                      {"Terms And Conditions Button", "OPTIONSfive", true},
                                      {"Disclaimer Button", "OPTIONSthree", true},
                                      {"Credits Button", "OPTIONStwo", true},
                                      {"Accessibility Button", "STARTfive", true},
                                      {"Campaign Button", "STARTeight", true},
                                  },
                                  [this](Game::GameManager* game) {
                                      StartManager* manager = NewStartManager(game);
                                      manager->OptionsPrefab = NewObject("Options Prefab");
                                      manager->OptionsPrefab->AddComponent<dfPanel>();
                                      manager->open_Options();
                                      EXPECT_NE(manager->OptionsGO, nullptr);
                                  });
}

// Localised, the how-to-play page its opener instantiates has its title, paragraphs and close
// button from their tokens; a page of another name keeps its prefab's texts.
TEST_F(StartScreenPanelsTest, TheHowToPlayPageOpensInThePlayersLanguage)
{
    ExpectControlsFromTheirTokens(*this,
                                  {
                                      {"Title_HowToPlay", "STARTeleven", false},
                                      {"Text_Slides", "STARTtwelve", false},
                                      {"Text_Reversi", "STARTthirteen", false},
                                      {"Text_World", "STARTfourteen", false},
                                      {"Close Button", "STARTfifteen", true},
                                  },
                                  [this](Game::GameManager*) {
                                      KestoEngine::GameObject* other = NewObject("Other Page");
                                      other->AddComponent<dfPanel>();
                                      auto* opener = NewObject("Page Opener")->AddComponent<Game::MoreInfoPanelManager>();
                                      opener->infoPagePrefab = other;
                                      opener->open();
                                      auto* title = KestoEngine::GameObject::Find(Game::GameText("Title_HowToPlay"));
                                      EXPECT_NE(Game::GameUtf8(title->GetComponent<dfLabel>()->get_Text()),
                                                "es STARTeleven");
                                      opener->infoPagePrefab = NewObject("HowToPlay");
                                      opener->infoPagePrefab->AddComponent<dfPanel>();
                                      opener->open();
                                      EXPECT_NE(KestoEngine::GameObject::Find(Game::GameText("UI Root/HowToPlay(Clone)")),
                                                nullptr);
                                  });
}

// Only links whose scheme reads "http:" in any case open, as written; the rest are ignored.
TEST_F(StartScreenPanelsTest, ARichTextLinkOpensOnlyWhenItsSchemeIsPlainHttp)
{
    struct Case
    {
        const char* href;
        bool opens;
    };
    const Case cases[] = {
        {"HTTP://Example.org/Info", true},
        {"http://example.org/campaign", true},
        {"https://example.org/info", false},
        {"mailto:team@example.org", false},
        {"ftp://example.org/file", false},
    };
    auto* opener = NewObject("Page")->AddComponent<Game::dfLinkOpener>();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.href);
        HostClearOpenURLHistory();
        ClearLog();
        opener->OnLinkClicked(nullptr, dfMarkupTagAnchor::New(Game::GameText(test.href)));
        EXPECT_TRUE(LoggedLine("vufbcydinomcuifv"));
        if (test.opens)
            EXPECT_EQ(HostOpenURLHistory(), std::vector<std::string>{test.href});
        else
            EXPECT_TRUE(HostOpenURLHistory().empty());
    }
    opener->OnLinkClicked(nullptr, nullptr);
    HostClearOpenURLHistory();
}

// An information page opens under "UI Root" centred on its own size, stays centred as its size
// changes (its own manager's update), and closes itself; without a prefab, one logged error.
TEST_F(StartScreenPanelsTest, AnInformationPageOpensCentredUnderTheRootAndClosesItself)
{
    NewGuiRoot();
    auto* opener = NewObject("Page Opener")->AddComponent<Game::MoreInfoPanelManager>();
    opener->open();
    EXPECT_TRUE(LoggedContaining("[MoreInfoPanelManager] No infoPagePrefab to open"));

    opener->infoPagePrefab = NewObject("Info Page");
    opener->infoPagePrefab->AddComponent<dfPanel>()->set_Size(KestoEngine::Vector2(600.0f, 800.0f));
    opener->infoPagePrefab->AddComponent<Game::MoreInfoPanelManager>();
    opener->open();
    KestoEngine::GameObject* page = KestoEngine::GameObject::Find(Game::GameText("UI Root/Info Page(Clone)"));
    ASSERT_NE(page, nullptr);
    auto* panel = page->GetComponent<dfPanel>();
    // Its corner (750 - 600) / 2 and (1334 - 800) / 2 from the screen's.
    EXPECT_FLOAT_EQ(panel->get_RelativePosition().x, 75.0f);
    EXPECT_FLOAT_EQ(panel->get_RelativePosition().y, 267.0f);
    panel->set_Size(KestoEngine::Vector2(500.0f, 600.0f));
    auto* own = page->GetComponent<Game::MoreInfoPanelManager>();
    own->Update();
    EXPECT_FLOAT_EQ(panel->get_RelativePosition().x, 125.0f);
    EXPECT_FLOAT_EQ(panel->get_RelativePosition().y, 367.0f);
    own->close();
    EndFrame();
    EXPECT_EQ(KestoEngine::GameObject::Find(Game::GameText("Info Page(Clone)")), nullptr);
}

class ScreenShotLoaderTest : public StartScreenPanelsTest
{
protected:
    ScreenShotLoader* NewLoader(int32_t sceneID)
    {
        auto* loader = NewObject("ScreenShotFade")->AddComponent<ScreenShotLoader>();
        loader->gameManager = Game::GameManager::instance;
        loader->sceneID = sceneID;
        return loader;
    }
};

// Each draw step slides the photograph down by the fall speed and fades it by a tenth of it, the
// speed growing by 0.1 a step: the fifth draw is at alpha 0.94, 0.6 pixels down. Below 0.04 it
// stops drawing and goes with its object, and the screen-sized texture goes with it.
TEST_F(ScreenShotLoaderTest, TheSnapshotSlidesAndFadesThenGoesWithItsTexture)
{
    NewGameManager();
    ScreenShotLoader* loader = NewLoader(0);
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(8, 8);
    loader->snapshot = texture;
    loader->shoulddrawtexture = true;
    for (int draw = 1; draw < 5; ++draw)
        loader->showscreen();
    EXPECT_NEAR(loader->alpha, 0.94f, 1e-5f);
    EXPECT_NEAR(loader->fall, 0.6f, 1e-5f);
    int draws = 4;
    while (loader->shoulddrawtexture && draws < 100)
    {
        EXPECT_GE(loader->alpha, ScreenShotLoader::kGoneAlpha);
        loader->showscreen();
        ++draws;
    }
    EXPECT_LT(loader->alpha, ScreenShotLoader::kGoneAlpha);
    EXPECT_LE(loader->fallspeed, ScreenShotLoader::kMostFallSpeed);
    EndFrame();
    EXPECT_EQ(KestoEngine::GameObject::Find(Game::GameText("ScreenShotFade")), nullptr);
    EXPECT_FALSE(KestoEngine::Object::op_Implicit(texture));
}

// Scene 3 is the story by way of the loading scene; 0 (or any unknown number) changes nothing, so
// the photograph fades over the scene of now.
TEST_F(ScreenShotLoaderTest, TheSceneNumberChoosesTheChangeAndZeroStays)
{
    NewGameManager();
    NewLoader(0)->gogtoScene();
    NewLoader(7)->gogtoScene();
    EXPECT_FALSE(LoggedContaining("load "));
    NewLoader(ScreenShotLoader::kStoryScene)->gogtoScene();
    EXPECT_TRUE(LoggedContaining("load LoadScene"));
}

// With the fade on, play makes the snapshot's object aimed at the story; without its prefab, one
// logged error and the plain wait.
TEST_F(ScreenShotLoaderTest, PlayWithTheFadeMakesTheSnapshotForTheStory)
{
    StartManager* manager = NewStartManager(NewGameManager());
    manager->SHOULDFADESCENES = true;
    manager->startgame();
    EXPECT_TRUE(LoggedContaining("[StartManager] No ScreeShotFadePrefab"));

    manager->ScreeShotFadePrefab = NewObject("Fade Prefab");
    manager->ScreeShotFadePrefab->AddComponent<ScreenShotLoader>();
    manager->startgame();
    KestoEngine::GameObject* fade = KestoEngine::GameObject::Find(Game::GameText("Fade Prefab(Clone)"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetComponent<ScreenShotLoader>()->sceneID, ScreenShotLoader::kStoryScene);
    KestoEngine::Object::DestroyImmediate(fade);
}
} // namespace StartScreenPanelsTests
