// The world's popups in the built "World" scene, played headless through the player: the
// catalogue as a table (each identifier's prefab, texts, visibilities, z-order and what it writes
// to the camera's touch blocker), the player's language, the delayed upgrade alert, the answers,
// pause, home and help, and the world's reset asked twice through the popups' buttons.
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/PopUpChild.h"
#include "Game/World/CameraManager.h"
#include "Game/World/WorldManager.h"
#include "Game/World/WorldPopUpManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace WorldPopupTests
{
using namespace WorldSceneRunTests;

namespace
{
using Game::GameManager;
using Game::WorldManager;

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

// What a control shows: a label its text, another control whether it is shown.
std::string Describe(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    if (object == nullptr)
        return "missing";
    if (dfLabel* label = object->GetComponent<dfLabel>())
        return "'" + Game::GameUtf8(label->get_Text()) + "'";
    if (dfControl* control = object->GetComponent<dfControl>())
        return control->get_IsVisible() ? "shown" : "hidden";
    return "no control";
}

// A click on the button at the path, through its bindings as a tap on it makes.
void Press(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    if (dfButton* button = object != nullptr ? object->GetComponent<dfButton>() : nullptr)
        button->RaiseClick(nullptr);
    else
        Print("no button " + path);
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

struct CatalogueRow
{
    const char* id;
    bool blocks;
    int zOrder; // -1: the prefab's own
    std::vector<std::pair<std::string, std::string>> shows; // child path below the popup, what it shows
};

const std::vector<CatalogueRow>& Catalogue()
{
    static const std::vector<CatalogueRow> rows = {
        {"GiftPopUP_3", true, -1,
         {{"TextGift/Label_Title", "'p3'"},
          {"TextGift/Label_Body", "'Use Splash on an Quib to energize every surrounding Quib.'"},
          {"quibsGift", "shown"},
          {"TextGift", "shown"},
          {"quibsAnalysed", "hidden"},
          {"TextAnalysed", "hidden"}}},
        {"GiftPopUP_1", true, -1, {{"TextGift/Label_Title", "'p1'"}}},
        {"balloontapped_2", true, -1,
         {{"TextGift/Label_Title", "'A Balloon Gift!'"}, {"quibsGift", "shown"}, {"TextAnalysed", "hidden"}}},
        {"AlertPopUp_5GiftyPotions", true, -1,
         {{"TextGift/Label_Title", "'Here You Go!'"}, {"quibsGift", "shown"}, {"quibsAnalysed", "hidden"}}},
        {"AlertPopUp_WellAnalysed", true, -1,
         {{"TextAnalysed/Label_Title", "'Well Analysed!'"},
          {"TextAnalysed/Label_Body", "'Great Work! Your analysis has matched others around the world. Every time this "
                                      "happens you'll get more potions to use.'"},
          {"quibsAnalysed", "shown"},
          {"TextAnalysed", "shown"},
          {"quibsGift", "hidden"},
          {"TextGift", "hidden"}}},
        {"AlertPopUp_blackBalloon", true, 100,
         {{"Title_Text", "'oh no!'"}, {"Body_Text", "'Your analysis wasn't good, so now you lose a potion'"}}},
        {"AlertPopUp_MaxPotionsReached", true, 100, {{"Title_Text", "'WOW'"}}},
        {"AlertPopUp_matchThree", true, 100,
         {{"Title_Text", "'3 in a row'"}, {"PanelHolder3inarow", "shown"}, {"PanelHolderupgrade", "hidden"}}},
        {"AlertPopUp_UpGradeTile", true, 100,
         {{"Title_Text", "'Keep Upgrading!'"}, {"PanelHolder3inarow", "hidden"}, {"PanelHolderupgrade", "shown"}}},
        {"TutorialA", false, -1,
         {{"BackPannel/texta", "shown"},
          {"BackPannel/textb", "hidden"},
          {"BackPannel/arrowBottel", "shown"},
          {"BackPannel/arrowPlus", "hidden"},
          {"quibsa panel", "shown"},
          {"quibsb panel", "hidden"},
          {"BackPannel/texta/Text", "'Tap on the square below to use a potion and upgrade the land.'"}}},
        {"noPotionsLeftPopUp", false, -1,
         {{"BackPannel/texta", "hidden"},
          {"BackPannel/textb", "shown"},
          {"BackPannel/arrowBottel", "hidden"},
          {"BackPannel/arrowPlus", "shown"},
          {"quibsa panel", "hidden"},
          {"quibsb panel", "shown"},
          {"BackPannel/textb/Title", "'You're out of potions!'"}}},
        {"TutorialPotionAwards", false, -1,
         {{"BackPannel/texta/Title", "'Potion Bonus Available!'"}, {"BackPannel/texta/Text", "'Tap to collect.'"}}},
        {"OfflineExplanation", false, -1, {{"BackPannel/texta/Title", "'You're off the Grid'"}}},
        {"SlideComparisonExplanation", false, -1,
         {{"BackPannel/texta/Title", "'Waiting for Match Results...'"},
          {"BackPannel/texta/Text", "'Bonus potions appear here if you match.'"}}},
        {"ResetPopUp", true, 9, {{"Label_Title", "'World Complete!'"}}},
        {"ResetPopUpSure", true, 10, {{"Label_Title", "'Start Again?'"}}},
        {"BlackOut", true, 11, {}},
        {"RestartAward", true, -1, {{"Label_Title", "'A New World!'"}}},
    };
    return rows;
}

// The row as the run saw it, and as the table says it should be.
std::string Expected(const CatalogueRow& row)
{
    std::string text = "opened under UI Root, blocks " + Bool(row.blocks);
    if (row.zOrder >= 0)
        text += ", z " + std::to_string(row.zOrder);
    for (const auto& [path, shows] : row.shows)
        text += ", " + path + " " + shows;
    return text;
}

std::string Seen(const CatalogueRow& row, WorldManager* world)
{
    KestoEngine::GameObject* popup = Find(row.id);
    if (popup == nullptr)
        return "not opened";
    KestoEngine::Transform* parent = popup->get_transform()->get_parent();
    std::string text = std::string("opened under ") +
                       (parent != nullptr ? Game::GameUtf8(parent->get_gameObject()->get_name()) : "nothing") +
                       ", blocks " + Bool(world->camMan->blockTouches);
    if (row.zOrder >= 0)
        text += ", z " + std::to_string(popup->GetComponent<dfPanel>()->get_ZOrder());
    for (const auto& [path, shows] : row.shows)
        text += ", " + path + " " + Describe(std::string(row.id) + "/" + path);
    return text;
}

int PopupsUnderTheRoot()
{
    return Find("UI Root")->get_transform()->get_childCount();
}
} // namespace

TEST(WorldPopups, EveryIdentifierOfTheCatalogueOpensItsPopupAsTheTableSays)
{
    const RunResult run = RunWorld({QuietWorld, [](int frame, WorldManager* world) {
                                        const int row = frame - 2;
                                        if (row < 0)
                                            return true;
                                        if (row >= static_cast<int>(Catalogue().size()))
                                            return false;
                                        const CatalogueRow& entry = Catalogue()[static_cast<size_t>(row)];
                                        world->camMan->blockTouches = !entry.blocks;
                                        world->openPopUpWithID(Game::GameText(entry.id));
                                        Print(std::string("row ") + entry.id + " " + Seen(entry, world));
                                        KestoEngine::Object::DestroyImmediate(Find(entry.id));
                                        return true;
                                    }});
    for (const CatalogueRow& row : Catalogue())
        EXPECT_EQ(run.Value(std::string("row ") + row.id), Expected(row)) << row.id;
    EXPECT_FALSE(run.Logged("Error"));
}

// One popup of a kind at a time; ids outside the catalogue, gift ids naming no award and short
// ids open nothing; a prefab the scene lacks is named once and opens nothing.
TEST(WorldPopups, ASecondPopupOfAKindUnknownIdsAndAMissingPrefabOpenNothing)
{
    const RunResult run = RunWorld({QuietWorld, [](int frame, WorldManager* world) {
        Game::WorldPopUpManager* catalogue = world->popMan;
        if (frame == 2)
        {
            catalogue->openPopUp(Game::GameText("AlertPopUp_MaxPotionsReached"));
            const int before = PopupsUnderTheRoot();
            std::string answers;
            for (const char* id : {"AlertPopUp_blackBalloon", "AlertPopUp_matchThree", "Bogus", "GiftPopUP_x",
                                   "GiftPopUP_7", "GiftPop", "", "AlertPopUp", "AlertPopUp_Nothing"})
                answers += Bool(catalogue->openPopUp(Game::GameText(id))) + " ";
            Print("answers " + answers);
            Print("added " + std::to_string(PopupsUnderTheRoot() - before));
            Print("alert " + Describe("AlertPopUp_MaxPotionsReached/Title_Text"));
            // A different kind still opens beside it: the reset's two questions are two kinds.
            Print("reset " + Bool(catalogue->openPopUp(Game::GameText("ResetPopUp"))) + " " +
                  Bool(catalogue->openPopUp(Game::GameText("ResetPopUpSure"))));
        }
        if (frame == 3)
        {
            catalogue->AwardPopupPrefab = nullptr;
            Print("missing " + Bool(catalogue->openPopUp(Game::GameText("GiftPopUP_2"))) + " " +
                  Bool(catalogue->openPopUp(Game::GameText("GiftPopUP_2"))));
        }
        return frame < 3;
    }});
    EXPECT_EQ(run.Value("answers"), "false false false false false false false false false ");
    EXPECT_EQ(run.Value("added"), "0");
    EXPECT_EQ(run.Value("alert"), "'WOW'");
    EXPECT_EQ(run.Value("reset"), "true true");
    EXPECT_EQ(run.Value("missing"), "false false");
    int named = 0;
    for (const std::string& line : run.log)
        named += line.find("The popup prefab AwardPopupPrefab is missing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 2) << "each refused opening names the missing prefab";
}

// With the table on in Spanish the awards 0 and 4 and the tutorials take their tokens; the alerts
// and the awards 1 to 3 keep their English.
TEST(WorldPopups, ThePlayersLanguageReachesTheAwardsAndTutorialsButNotTheAlerts)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        QuietWorld(game);
                                        game->LOCALISATION_ENABLED = true;
                                        game->LOCALISATION_LANGUAGE = 2;
                                    },
                                    [](int frame, WorldManager* world) {
                                        const std::pair<const char*, const char*> kShown[] = {
                                            {"AlertPopUp_5GiftyPotions", "TextGift/Label_Title"},
                                            {"AlertPopUp_WellAnalysed", "TextAnalysed/Label_Title"},
                                            {"GiftPopUP_2", "TextGift/Label_Title"},
                                            {"AlertPopUp_MaxPotionsReached", "Title_Text"},
                                            {"noPotionsLeftPopUp", "BackPannel/textb/Title"},
                                            {"TutorialA", "BackPannel/texta/Text"},
                                            {"ResetPopUpSure", "Label_Title"}};
                                        if (frame >= 2 && frame < 2 + static_cast<int>(std::size(kShown)))
                                        {
                                            const auto& [id, path] = kShown[frame - 2];
                                            world->openPopUpWithID(Game::GameText(id));
                                            Print(std::string(id) + " " + Describe(std::string(id) + "/" + path));
                                            KestoEngine::Object::DestroyImmediate(Find(id));
                                        }
                                        return frame < 10;
                                    }});
    EXPECT_EQ(run.Value("AlertPopUp_5GiftyPotions"), "'¡Aquí tienes!'");
    EXPECT_EQ(run.Value("AlertPopUp_WellAnalysed"), "'¡Bien analizado!'");
    EXPECT_EQ(run.Value("GiftPopUP_2"), "'p2'");
    EXPECT_EQ(run.Value("AlertPopUp_MaxPotionsReached"), "'WOW'");
    EXPECT_EQ(run.Value("noPotionsLeftPopUp"), "'¡Te has quedado sin pociones!'");
    EXPECT_EQ(run.Value("TutorialA"), "'Toca la casilla de abajo para usar una poción y mejorar la tierra.'");
    EXPECT_EQ(run.Value("ResetPopUpSure"), "'¿Empezar de nuevo?'");
}

// The three-in-a-row alert's OK button ends it; a second later the upgrade alert opens in its
// place, blocking the world, with the upgrade's picture in place of the row's.
TEST(WorldPopups, EndingTheThreeInARowAlertOpensTheUpgradeAlertASecondLater)
{
    const RunResult run = RunWorld({QuietWorld, [](int frame, WorldManager* world) {
        if (frame == 2)
            world->openPopUpWithID(Game::GameText("AlertPopUp_matchThree"));
        if (frame == 4)
            Press("AlertPopUp_matchThree/OK");
        if (frame == 5)
            Print("after end " + Describe("AlertPopUp_matchThree") + " " + Bool(world->camMan->blockTouches));
        if (frame == 20)
            Print("at 0.8 s " + Describe("AlertPopUp_UpGradeTile"));
        if (frame == 30)
            Print("at 1.3 s " + Describe("AlertPopUp_UpGradeTile/PanelHolder3inarow") + " " +
                  Describe("AlertPopUp_UpGradeTile/PanelHolderupgrade") + " " + Bool(world->camMan->blockTouches));
        return frame < 30;
    }});
    EXPECT_EQ(run.Value("after end"), "missing false");
    EXPECT_EQ(run.Value("at 0.8 s"), "missing");
    EXPECT_EQ(run.Value("at 1.3 s"), "hidden shown true");
}

// The out-of-potions tutorial goes by itself: six seconds after it opened it slides out to the
// left and then ends.
TEST(WorldPopups, TheOutOfPotionsTutorialSlidesOutAfterSixSeconds)
{
    const RunResult run = RunWorld({QuietWorld, [](int frame, WorldManager* world) {
        if (frame == 2)
            world->openPopUpWithID(Game::GameText("noPotionsLeftPopUp"));
        if (frame == 2 + 118)
            Print("at 5.9 s " + Describe("noPotionsLeftPopUp"));
        if (frame == 2 + 134)
            Print("at 6.7 s " + Describe("noPotionsLeftPopUp") + " " + Describe("UI Root/noPotionsLeftPopUp"));
        return frame < 2 + 134;
    }});
    EXPECT_EQ(run.Value("at 5.9 s"), "shown");
    EXPECT_EQ(run.Value("at 6.7 s"), "missing missing");
}

// Closing a popup frees the world and swallows the tap that closed it; the answers that do more
// (the gift of five lives potions opened by the game state's daily check, the black balloon's
// price, the matched analysis's explanation, the first tutorial's tile) do it.
TEST(WorldPopups, DismissingAPopupFreesTheWorldAndTakesItsAction)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        QuietWorld(game);
                                        game->potions->At(0) = 4;
                                        game->set_qualifiesForDailyPotionsOnReturn(true);
                                    },
                                    [](int frame, WorldManager* world) {
        Game::CameraManager* camera = world->camMan;
        const auto touches = [&] { return Bool(camera->blockTouches) + " " + Bool(camera->b_ignoreNextTouchEnd); };
        if (frame == 2)
        {
            world->gameManager->CheckDailyPotionsExternal();
            Print("gift open " + Describe("AlertPopUp_5GiftyPotions") + " " + touches());
        }
        if (frame == 4)
        {
            Press("AlertPopUp_5GiftyPotions/OK");
            Print("gift closed " + std::to_string(world->gameManager->potions->At(0)) + " " + touches() + " hud " +
                  Describe("UI Root/HUD/Potions/Potion 0/Count"));
        }
        if (frame == 6)
        {
            camera->b_ignoreNextTouchEnd = false;
            world->openPopUpWithID(Game::GameText("AlertPopUp_blackBalloon"));
        }
        if (frame == 8)
        {
            Press("AlertPopUp_blackBalloon/OK");
            Print("balloon closed " + std::to_string(world->gameManager->potions->At(0)) + " " + touches() + " hud " +
                  Describe("UI Root/HUD/Potions/Potion 0/Count"));
        }
        if (frame == 10)
            world->openPopUpWithID(Game::GameText("AlertPopUp_WellAnalysed"));
        if (frame == 12)
            Press("AlertPopUp_WellAnalysed/OK");
        if (frame == 13)
            Print("explained " + Describe("TutorialPotionAwards") + " " + touches());
        if (frame == 14)
        {
            KestoEngine::Object::DestroyImmediate(Find("TutorialPotionAwards"));
            world->gameManager->TutorialactiveTileStage = 0;
            world->gameManager->worldTutorialStage = 0;
            world->openPopUpWithID(Game::GameText("TutorialA"));
        }
        if (frame == 16)
        {
            camera->blockTouches = true;
            Press("TutorialA/Close");
            Print("tutorial closed " + std::to_string(world->gameManager->worldTutorialStage) + " " + touches());
        }
        if (frame == 18)
        {
            camera->blockTouches = true;
            world->popupDissmissed(Game::GameText("SomethingElse"));
            world->popupDissmissedOptions(Game::GameText("SomethingElse"), true);
            Print("unknown " + std::to_string(world->gameManager->potions->At(0)) + " " + touches());
        }
        return frame < 18;
    }});
    EXPECT_EQ(run.Value("gift open"), "shown true false");
    EXPECT_EQ(run.Value("gift closed"), "15 false true hud '5'");
    EXPECT_EQ(run.Value("balloon closed"), "12 false true hud '4'");
    // The potions' own operations make the changes: the lives bottle jumps for the gift and
    // shakes for the balloon's price, each before its answer is printed.
    const int giftOpen = run.LogLine("run: gift open"), giftClosed = run.LogLine("run: gift closed");
    const int balloonClosed = run.LogLine("run: balloon closed");
    const int jumped = run.LogLine("[World] potion 0 jumps"), shook = run.LogLine("[World] potion 0 shakes");
    EXPECT_GT(jumped, giftOpen);
    EXPECT_LT(jumped, giftClosed);
    EXPECT_GT(shook, giftClosed);
    EXPECT_LT(shook, balloonClosed);
    EXPECT_EQ(run.Value("explained"), "shown false true");
    EXPECT_EQ(run.Value("tutorial closed"), "1 false true");
    EXPECT_TRUE(run.Logged("requestTileUpgradeOrPlayReversi,  pfbTile12")) << "closing the first tutorial plays its tile";
    EXPECT_EQ(run.Value("unknown"), "12 false true");
}

// The reset of a finished world, answered yes twice by the popups' buttons: the blackout, then
// every tile bare land, the lives full, the HUD shown and the end panel gone, and nothing else
// reset. A "no" to either question stops the chain with the world free.
TEST(WorldPopups, TheResetAskedTwiceStartsTheWorldAgainBehindTheBlackout)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        QuietWorld(game);
                                        for (int i = 0; i < game->world->Length(); ++i)
                                            game->world->At(i) = game->newWorld->At(i) = 6;
                                        game->askedToResetGame = 1;
                                        game->potions->At(0) = 2;
                                        game->potions->At(2) = 7;
                                        game->CompleteWorldCount = 1;
                                    },
                                    [](int frame, WorldManager* world) {
        GameManager* game = world->gameManager;
        if (frame == 2)
        {
            // The ended world has opened its end panel again at the start.
            Print("ended " + Describe("endUI"));
            world->hideNormalUIelements(true);
            world->openPopUpWithID(Game::GameText("ResetPopUp"));
        }
        if (frame == 4)
            Press("ResetPopUp/YES");
        if (frame == 6)
        {
            Print("asked again " + Describe("ResetPopUp") + " " + Describe("ResetPopUpSure") + " " +
                  Bool(world->camMan->blockTouches));
            Press("ResetPopUpSure/YES");
        }
        if (frame == 8)
            Print("blackout " + Describe("BlackOut") + " " + Bool(world->camMan->blockTouches) + " " +
                  std::to_string(game->world->At(0)));
        if (frame == 70)
        {
            int bare = 0;
            for (int id = 0; id < 25; ++id)
            {
                KestoEngine::GameObject* tile = world->tiles->At(id);
                bare += tile != nullptr && Find("pfbTile" + std::to_string(id)) == tile && game->world->At(id) == -1 &&
                                game->newWorld->At(id) == -1
                            ? 1
                            : 0;
            }
            Print("bare " + std::to_string(bare));
            Print("after " + std::to_string(game->potions->At(0)) + " " + std::to_string(game->potions->At(2)) + " " +
                  std::to_string(game->askedToResetGame) + " " + std::to_string(game->CompleteWorldCount) + " " +
                  std::to_string(game->TutorialactiveTileStage) + " " + Describe("UI Root/HUD") + " " +
                  Describe("endUI") + " " + Describe("BlackOut") + " " + Bool(world->camMan->blockTouches));
            world->openPopUpWithID(Game::GameText("ResetPopUp"));
        }
        if (frame == 72)
            Press("ResetPopUp/NO");
        if (frame == 74)
        {
            Print("no " + Describe("ResetPopUp") + " " + Describe("ResetPopUpSure") + " " + Bool(world->camMan->blockTouches));
            world->openPopUpWithID(Game::GameText("ResetPopUpSure"));
        }
        if (frame == 76)
            Press("ResetPopUpSure/NO");
        if (frame == 78)
            Print("sure no " + Describe("ResetPopUpSure") + " " + Describe("BlackOut") + " " +
                  Bool(world->camMan->blockTouches));
        return frame < 78;
    }});
    EXPECT_EQ(run.Value("ended"), "shown");
    EXPECT_EQ(run.Value("asked again"), "missing shown true");
    EXPECT_EQ(run.Value("blackout"), "shown true 6");
    EXPECT_EQ(run.Value("bare"), "25");
    EXPECT_EQ(run.Value("after"), "15 7 0 1 5 shown missing missing false");
    EXPECT_EQ(run.Value("no"), "missing missing false");
    EXPECT_EQ(run.Value("sure no"), "missing missing false");
    EXPECT_FALSE(run.Logged("Error"));
}

// The pause during a game's countdown gives the game up (no scene change, nothing charged) and
// releases the camera; play on frees the world. Home and help leave through the loading scene.
TEST(WorldPopups, PauseGivesUpTheCountdownAndHomeAndHelpLeaveThroughTheLoadingScene)
{
    for (const char* leave : {"UI Root/Pause Popup/Home", "UI Root/HUD/Help"})
    {
        const std::string button = leave;
        const RunResult run = RunWorld({[](GameManager* game) {
                                            QuietWorld(game);
                                            game->potions->At(0) = 9;
                                        },
                                        [button](int frame, WorldManager* world) {
            GameManager* game = world != nullptr ? world->gameManager : GameManager::instance;
            if (frame == 2)
            {
                world->triggeringGame = true;
                game->activeTile->At(0) = 2;
                game->activeTile->At(1) = 2;
                Press("UI Root/HUD/Pause");
                Print("paused " + Bool(world->paused) + " " + Bool(world->triggeringGame) + " " +
                      std::to_string(game->activeTile->At(0)) + " " + Bool(world->camMan->blockTouches) + " " +
                      Bool(world->camMan->shouldUnPaused) + " " + Bool(world->camMan->shouldLookAt) + " " +
                      Describe("UI Root/Pause Popup"));
            }
            if (frame == 80)
            {
                Print("held " + std::to_string(game->potions->At(0)));
                Press("UI Root/Pause Popup/Resume");
                Print("resumed " + Bool(world->paused) + " " + Bool(world->camMan->blockTouches) + " " +
                      Describe("UI Root/Pause Popup"));
            }
            if (frame == 82)
                Press(button);
            return frame < 260;
        }});
        EXPECT_EQ(run.Value("paused"), "true false -1 true true false shown") << leave;
        EXPECT_EQ(run.Value("held"), "9") << leave;
        EXPECT_EQ(run.Value("resumed"), "false false hidden") << leave;
        // What the run saw after the pause menu closed: the loading scene, then the button's target.
        std::vector<std::string> after;
        bool resumed = false;
        for (const std::string& line : run.printed)
        {
            if (resumed && line.compare(0, 6, "scene ") == 0)
                after.push_back(line);
            resumed = resumed || line.compare(0, 8, "resumed ") == 0;
        }
        const std::vector<std::string> expected = {"scene LoadScene",
                                                   button == "UI Root/HUD/Help" ? "scene Help" : "scene Start"};
        EXPECT_EQ(after, expected) << leave;
        EXPECT_FALSE(run.Printed("scene Analysis")) << leave;
    }
}

// The player's own run from a fresh save whose story has been read: the first tutorial's close
// button, tapped by its path, goes through its bindings; the tap reaches no tile, and closing the
// tutorial plays the marked tile 12.
TEST(WorldPopups, ThePlayersScriptClosesTheFirstTutorialAndItsTilePlays)
{
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                               "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                               "wait scene World within 2500\n"
                               "wait object UI Root/TutorialA/Close within 100\n"
                               "10 tap UI Root/TutorialA/Close\n"
                               "wait log requestTileUpgradeOrPlayReversi, within 60\n"
                               "wait log Going to analysis scene within 100\n"
                               "1 quit\n";
    const std::vector<std::string> lines =
        RunWorldScript("close-tutorial", script, "currentStoryProgress : 1 : System.Int32\n");
    int dismissed = -1, tapped = 0, played = -1;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i] == "[Potions] popupDissmissed, n=TutorialA")
            dismissed = static_cast<int>(i);
        if (lines[i].rfind("requestTileUpgradeOrPlayReversi,", 0) == 0)
        {
            ++tapped;
            played = static_cast<int>(i);
        }
    }
    EXPECT_GE(dismissed, 0) << "the close button's binding reported no dismissal";
    EXPECT_GT(played, dismissed);
    EXPECT_EQ(tapped, 1) << "the closing tap reached a tile as well";
    EXPECT_TRUE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi,  pfbTile12"));
    EXPECT_TRUE(AnyLineHolds(lines, "Going to analysis scene. triggeringGame: True")) << "the tile's game did not start";
    EXPECT_FALSE(AnyLineHolds(lines, "should requestTileUpgradeOrPlayReversi")) << "the camera took the tap";
}

// The player's own run answers the reset's two questions by tapping their buttons: a save that
// asks for the reset question at the world's start, yes, yes, and the world starts again behind
// the blackout, which frees the world when it has cleared.
TEST(WorldPopups, ThePlayersScriptAnswersTheResetQuestionsYesTwice)
{
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                               "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                               "wait scene World within 2500\n"
                               "wait object UI Root/ResetPopUp/YES within 100\n"
                               "10 tap UI Root/ResetPopUp/YES\n"
                               "wait object UI Root/ResetPopUpSure/YES within 20\n"
                               "10 tap UI Root/ResetPopUpSure/YES\n"
                               "wait log [Potions] popupDissmissed, n=BlackOut within 100\n"
                               "10 quit\n";
    const std::string save = "currentStoryProgress : 1 : System.Int32 ; worldTutorialStage : 1 : System.Int32 ; "
                             "TutorialactiveTileStage : 5 : System.Int32 ; "
                             "triggerWorldPopupWithThisID : ResetPopUp : System.String\n";
    const std::vector<std::string> lines = RunWorldScript("reset-by-taps", script, save);
    const char* const kInOrder[] = {"ResetPopUppopupEnded With optionsTrue", "ResetPopUpSurepopupEnded With optionsTrue",
                                    "[World] The world starts again from bare land",
                                    "[Potions] popupDissmissed, n=BlackOut"};
    size_t from = 0;
    for (const char* wanted : kInOrder)
    {
        while (from < lines.size() && lines[from] != wanted)
            ++from;
        EXPECT_LT(from, lines.size()) << wanted << " (in this order)";
    }
    EXPECT_FALSE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi,")) << "an answering tap reached a tile";
}

// An open award as the player reads it: the gift of five lives potions over the dimmed world,
// its Quib and bottle above the words and the OK button below them.
TEST(WorldPopups, TheGiftAwardOverTheWorld)
{
    const std::string frameFile = WorldApplication() + "/../award.png";
    RunWorld({[](GameManager* game) {
                  QuietWorld(game);
                  game->LOCALISATION_ENABLED = true;
              },
              [](int frame, WorldManager* world) {
                  if (frame == 2)
                      world->openPopUpWithID(Game::GameText("AlertPopUp_5GiftyPotions"));
                  return frame < 40;
              }},
             frameFile);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // The frame's night blue in its corner, the OK button's green in its middle (away from the
    // tick), and the dimmed sky outside the frame darker than the sky itself (107 173 219).
    const RGBAPixel frameColour = FramePixel(rgba, width, 120, 960);
    EXPECT_LT(frameColour[0], 80);
    EXPECT_LT(frameColour[1], 90);
    const RGBAPixel button = FramePixel(rgba, width, 300, 905);
    EXPECT_GT(button[1], button[0] + 40) << "the OK button is not green";
    const RGBAPixel dimmed = FramePixel(rgba, width, 20, 1300);
    EXPECT_LT(dimmed[2], 200) << "the world behind the popup is not dimmed";
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/world-award.png"), width, height, rgba);
}
} // namespace WorldPopupTests
