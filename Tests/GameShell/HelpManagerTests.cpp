// The help pager: set-up dims the back button and fills every card from its index (the picture
// at its atlas size, the badge's caption and count, the title and body, from the table when
// localisation is on); the buttons move the index with dimming at the ends; each frame eases the
// cards towards their places, destroys cards three away and makes cards one away again, coming in
// from far outside the screen. A card without a child lacks that part; without "UI Root" or a
// panel, a card is not made and the others are.
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/HelpManager.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>

namespace HelpManagerTests
{
using Game::HelpManager;

namespace
{
constexpr float kWidth = 750.0f;
constexpr float kHeight = 1334.0f;

class HelpTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        game = NewGameManager();
        game->LOCALISATION_ENABLED = false;
        root = NewGuiRoot(static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight));
        // The atlas the card's picture finds through the manager: every help image, each its own size.
        root->defaultAtlas = NewObject("Atlas")->AddComponent<dfAtlas>();
        for (int32_t n = 1; n <= HelpManager::kCardCount; ++n)
            root->defaultAtlas->AddItem(dfAtlasItem::New(Text(("helpimage-0" + std::to_string(n)).c_str()),
                                                         KestoEngine::Rect(0.0f, 0.0f, 0.1f, 0.1f),
                                                         KestoEngine::Vector2(400.0f + n, 300.0f - n)));
        prefab = NewCardPrefab(true);
        manager = NewObject("HelpManager")->AddComponent<HelpManager>();
        manager->panelsPrefabs = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), 1);
        manager->panelsPrefabs->At(0) = prefab;
        manager->backButton = NewObject("Back")->AddComponent<dfButton>();
        manager->forwardButton = NewObject("Forward")->AddComponent<dfButton>();
    }

    void TearDown() override
    {
        for (int32_t i = 0; i < manager->panels->Length(); ++i)
            if (KestoEngine::Object::op_Implicit(manager->panels->At(i)))
                KestoEngine::Object::DestroyImmediate(manager->panels->At(i));
        GameShellTest::TearDown();
    }

    KestoEngine::GameObject* Under(const std::string& name, KestoEngine::GameObject* parent)
    {
        KestoEngine::GameObject* child = NewObject(name.c_str());
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }

    // The card as the prefab holds it (without its title, when asked).
    KestoEngine::GameObject* NewCardPrefab(bool withTitle)
    {
        KestoEngine::GameObject* card = NewObject("HelpCard");
        card->AddComponent<dfPanel>();
        KestoEngine::GameObject* graphics = Under("GraphicHolder", card);
        KestoEngine::GameObject* hexagon = Under("Hexagon", graphics);
        Under("Page", hexagon)->AddComponent<dfLabel>();
        Under("Text", hexagon)->AddComponent<dfLabel>();
        Under("Main", graphics)->AddComponent<dfSprite>();
        KestoEngine::GameObject* texts = Under("TextHolder", card);
        Under("Text", texts)->AddComponent<dfLabel>();
        if (withTitle)
            Under("Title", texts)->AddComponent<dfLabel>();
        return card;
    }

    std::string Label(int32_t card, const char* child)
    {
        KestoEngine::GameObject* object =
            KestoEngine::GameObject::Find(Text(("panel_" + std::to_string(card) + "/" + child).c_str()));
        dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
        return label != nullptr ? Utf8(label->get_Text()) : "<none>";
    }

    dfSprite* Picture(int32_t card)
    {
        KestoEngine::GameObject* object =
            KestoEngine::GameObject::Find(Text(("panel_" + std::to_string(card) + "/GraphicHolder/Main").c_str()));
        return object != nullptr ? object->GetComponent<dfSprite>() : nullptr;
    }

    bool Alive(int32_t card) { return manager->CardAlive(card); }
    float X(int32_t card) { return manager->dfps->At(card)->get_Position().x; }

    // One frame of the pager: its Update, then the destructions it asked for.
    void Frame()
    {
        manager->Update();
        EndFrame();
    }

    Game::GameManager* game = nullptr;
    dfGUIManager* root = nullptr;
    KestoEngine::GameObject* prefab = nullptr;
    HelpManager* manager = nullptr;
};
} // namespace

TEST_F(HelpTest, SetUpMakesElevenFilledCardsAndDimsTheBackButton)
{
    manager->Start();
    EXPECT_FLOAT_EQ(manager->backButton->get_Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(manager->forwardButton->get_Opacity(), 1.0f);
    for (int32_t n = 0; n < HelpManager::kCardCount; ++n)
    {
        ASSERT_TRUE(Alive(n)) << n;
        EXPECT_EQ(Utf8(manager->panels->At(n)->get_name()), "panel_" + std::to_string(n));
        EXPECT_FLOAT_EQ(manager->dfps->At(n)->get_Width(), kWidth);
    }
    // Card 4: the fifth picture at its atlas size, the badge and the built-in texts.
    EXPECT_EQ(Utf8(Picture(4)->get_SpriteName()), "helpimage-05");
    EXPECT_FLOAT_EQ(Picture(4)->get_Width(), 405.0f);
    EXPECT_FLOAT_EQ(Picture(4)->get_Height(), 295.0f);
    EXPECT_EQ(Label(4, "GraphicHolder/Hexagon/Text"), "5/11");
    EXPECT_EQ(Label(4, "GraphicHolder/Hexagon/Page"), "PAGE");
    EXPECT_EQ(Label(4, "TextHolder/Title"), "Earning Special\nPotions");
    EXPECT_EQ(Label(9, "GraphicHolder/Hexagon/Text"), "10/11");
    EXPECT_EQ(Utf8(Picture(9)->get_SpriteName()), "helpimage-010");
    EXPECT_EQ(Utf8(Picture(10)->get_SpriteName()), "helpimage-011");
    // Placed at once: the first in the middle, the others far to the right.
    EXPECT_FLOAT_EQ(X(0), -0.5f * kWidth);
    EXPECT_FLOAT_EQ(manager->dfps->At(0)->get_Position().y, 0.5f * kHeight);
    EXPECT_FLOAT_EQ(X(1), 4.6f * kWidth);
    // The resting places the pager eases to from now on.
    EXPECT_FLOAT_EQ(manager->offscreenposLeft.x, -1.6f * kWidth);
    EXPECT_FLOAT_EQ(manager->offscreenposRight.x, 0.6f * kWidth);
}

TEST_F(HelpTest, WithLocalisationTheTitlesBodiesAndCaptionComeFromTheirTokens)
{
    AddTextResource(Game::CSVReader::kTablePath, "HELPtwentythree,PAGE,PÁGINA\n"
                                                 "HELPsixteen,Earning Special\\nPotions,Ganar pociones\\nespeciales\n"
                                                 "HELPfive,Each analysis,Cada análisis\n");
    game->get_gameObject()->AddComponent<Game::CSVReader>()->Start();
    game->LOCALISATION_ENABLED = true;
    game->LOCALISATION_LANGUAGE = 2;
    manager->Start();
    EXPECT_EQ(Label(4, "GraphicHolder/Hexagon/Page"), "PÁGINA");
    // The table's "\n" is the title's line break.
    EXPECT_EQ(Label(4, "TextHolder/Title"), "Ganar pociones\nespeciales");
    EXPECT_EQ(Label(4, "TextHolder/Text"), "Cada análisis");
    // A token the table lacks reads as the table says so.
    EXPECT_EQ(Label(0, "TextHolder/Title"), "L2-HELPtwelve");
}

TEST_F(HelpTest, TheButtonsClampAtTheEndsAndDimThere)
{
    manager->Start();
    manager->goBack();
    EXPECT_EQ(manager->activeTileNumber, 0);
    EXPECT_FLOAT_EQ(manager->backButton->get_Opacity(), 0.5f);
    for (int press = 1; press <= 10; ++press)
    {
        manager->goForward();
        EXPECT_FLOAT_EQ(manager->backButton->get_Opacity(), 1.0f);
        EXPECT_FLOAT_EQ(manager->forwardButton->get_Opacity(), press == 10 ? 0.5f : 1.0f) << press;
    }
    EXPECT_EQ(manager->activeTileNumber, 10);
    manager->goForward();
    EXPECT_EQ(manager->activeTileNumber, 10);
    EXPECT_FLOAT_EQ(manager->forwardButton->get_Opacity(), 0.5f);
    manager->goBack();
    EXPECT_EQ(manager->activeTileNumber, 9);
    EXPECT_FLOAT_EQ(manager->forwardButton->get_Opacity(), 1.0f);
}

TEST_F(HelpTest, CardsThreeAwayGoAndCardsOneAwayComeBackFromFarOutside)
{
    manager->Start();
    Frame();
    for (int32_t n = 0; n < HelpManager::kCardCount; ++n)
        EXPECT_EQ(Alive(n), n <= 2) << n;
    // The middle card stays; the one beside it eases a tenth of the way to its rest.
    EXPECT_FLOAT_EQ(X(0), -0.5f * kWidth);
    EXPECT_NEAR(X(1), 4.6f * kWidth + (0.6f - 4.6f) * kWidth * 0.1f, 1e-2f);
    for (int press = 0; press < 4; ++press)
    {
        manager->goForward();
        Frame();
    }
    EXPECT_FALSE(Alive(0));
    EXPECT_FALSE(Alive(1));
    EXPECT_TRUE(Alive(2));
    // Card 5 was made again when card 4 became the middle one: in from 4.6 widths.
    ASSERT_TRUE(Alive(5));
    EXPECT_NEAR(X(5), 4.6f * kWidth, 1e-2f);
    Frame();
    EXPECT_NEAR(X(5), 4.6f * kWidth + (0.6f - 4.6f) * kWidth * 0.1f, 1e-2f);
    EXPECT_EQ(Label(5, "GraphicHolder/Hexagon/Text"), "6/11");
    // Back to card 2: card 1 comes back from the far left and heads for its rest.
    manager->goBack();
    Frame();
    manager->goBack();
    Frame();
    ASSERT_TRUE(Alive(1));
    EXPECT_NEAR(X(1), -4.6f * kWidth, 1e-2f);
    Frame();
    EXPECT_NEAR(X(1), -4.6f * kWidth + (-1.6f + 4.6f) * kWidth * 0.1f, 1e-2f);
    EXPECT_FALSE(Alive(5));
}

TEST_F(HelpTest, ACardWithoutAChildLacksOnlyThatPart)
{
    manager->panelsPrefabs->At(0) = NewCardPrefab(false);
    manager->Start();
    EXPECT_EQ(Label(3, "TextHolder/Title"), "<none>");
    EXPECT_EQ(Label(3, "GraphicHolder/Hexagon/Text"), "4/11");
    EXPECT_EQ(Utf8(Picture(3)->get_SpriteName()), "helpimage-04");
}

TEST_F(HelpTest, WithoutUIRootOrAPanelNoCardIsMadeAndEachSaysSo)
{
    KestoEngine::GameObject* bare = NewObject("Bare card");
    manager->panelsPrefabs->At(0) = bare;
    manager->Start();
    EXPECT_TRUE(LoggedLine("[HelpManager] The card prefab has no panel: card 0 stays unmade"));
    EXPECT_TRUE(LoggedLine("[HelpManager] The card prefab has no panel: card 10 stays unmade"));
    ClearLog();
    // The pager goes on: frames neither move nor remake the unmade cards.
    Frame();
    Frame();
    EXPECT_FALSE(LoggedContaining("[HelpManager]"));
    root->get_gameObject()->SetActive(false);
    manager->panelsPrefabs->At(0) = prefab;
    manager->createTile(3);
    EXPECT_TRUE(LoggedLine("[HelpManager] No \"UI Root\" to put card 3 under"));
    root->get_gameObject()->SetActive(true);
}
} // namespace HelpManagerTests
