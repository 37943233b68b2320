// The Reversi HUD and its popups in the built scene: the objective window, the start sequence,
// the potion buttons, the result windows with their share text and analytics events, and the
// general and special-potion popups.
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/AnalyticsRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace ReversiSceneRunTests
{
namespace
{
std::string LabelText(dfLabel* label)
{
    return label != nullptr && label->get_Text() != nullptr ? Game::GameUtf8(label->get_Text()) : "";
}

std::string SpriteName(dfSprite* sprite)
{
    return sprite != nullptr && sprite->get_SpriteName() != nullptr ? Game::GameUtf8(sprite->get_SpriteName()) : "";
}

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}

bool Shown(dfControl* control)
{
    return control != nullptr && control->get_gameObject()->get_activeInHierarchy() && control->GetIsVisibleInHierarchy();
}

// The token's entry in the player's language, as the table gives it.
std::string Entry(const char* token)
{
    Game::GameManager* game = Game::GameManager::instance;
    return Game::GameUtf8(game->GetComponent<Game::CSVReader>()->GetEntryViaToken(Game::GameText(token), game->LOCALISATION_LANGUAGE));
}

std::string ModePanelsShown(ReversiDFGUI* hud)
{
    std::string shown;
    for (int mode = 0; mode < 5; ++mode)
        shown += Shown(hud->dfpA_introModePanels->At(mode)) ? std::to_string(mode + 1) : "";
    return shown.empty() ? "none" : shown;
}
} // namespace

// The objective window of a level, a tutorial level and a level in another language, before play.
TEST(ReversiHudRun, TheObjectiveWindowShowsTheLevelsTargetAndMode)
{
    struct Case
    {
        const char* name;
        int level;
        const char* language; // the device's, "" for none
        const char* title;
        const char* numbers; // the score panel's level and target
        const char* body;    // "" where the scene's own (empty) text stays
        const char* modePanels;
        bool arrow;
        const char* icon;
    };
    const Case cases[] = {
        {"level 23", 23, "", "Target = 9", "023 target 09", "Reverse the target number of Quibs.", "2", true, "HUD-icon-target"},
        {"level 1", 1, "", "Target = 33", "001 target 33", "Reverse the target number of Quibs when board is full.", "1",
         false, "HUD-icon-full"},
        {"tutorial -3", -3, "", "Tutorial", "000 target 09", "", "none", false, "HUD-icon-target"},
        {"German", 23, "de", "", "023 target 09", "", "2", true, "HUD-icon-target"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Scenario scenario;
        scenario.pressPlay = false;
        scenario.prepare = [test](Game::GameManager* game) { PlayTile(game, 0, 0, 0, test.level); };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            if (frame < 4)
                return true;
            ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
            const std::string target = std::to_string(gameplay->GetObjectiveTarget());
            const bool localised = Game::GameManager::instance->LOCALISATION_ENABLED && *test.language != '\0';
            Print("title " + LabelText(hud->dfl_introTitleText));
            Print("expected title " + (localised ? Entry("REVERSIfiftyfour") + " " + target : std::string("Target = ") + target));
            Print("level " + LabelText(hud->dfl_levelNumber) + " target " + LabelText(hud->dfl_targetNumber));
            Print("body " + LabelText(hud->dfl_introTargetLabel));
            if (localised)
                Print(std::string("localised body ") + YesNo(LabelText(hud->dfl_introTargetLabel) == Entry("REVERSIfive")) +
                      " captions " + YesNo(LabelText(hud->dfl_inGameTargetTitle) == Entry("REVERSIone")) +
                      YesNo(LabelText(hud->dfl_inGameScoreTitle) == Entry("REVERSItwo")));
            Print(std::string("mode panels ") + ModePanelsShown(hud) + " arrow " + YesNo(Shown(hud->dfs_targetArrow)) +
                  " popup " + YesNo(hud->b_objectivePopupShowing) + " state " + std::to_string(gameplay->GetGameState()));
            Print("icons " + SpriteName(hud->dfs_introModeIcon) + " " + SpriteName(hud->dfs_inGameModeIcon) + " shown " +
                  YesNo(Shown(hud->dfs_introModeIcon)));
            const float expected = hud->dfl_introTitleText->get_RelativePosition().x + hud->dfl_introTitleText->get_Width() + 15.0f;
            const float at = hud->dfs_introModeIcon->get_RelativePosition().x;
            Print("icon at title's end " + std::string(std::abs(at - expected) < 0.5f ? "yes" : Number(at) + " not " + Number(expected)));
            return false;
        };
        if (*test.language != '\0')
            setenv("LANGUAGE", test.language, 1);
        const RunResult run = RunScene(scenario);
        unsetenv("LANGUAGE");
        EXPECT_EQ(run.Value("title"), *test.title != '\0' ? test.title : run.Value("expected title"));
        EXPECT_EQ(run.Value("level"), test.numbers);
        if (*test.body != '\0')
            EXPECT_EQ(run.Value("body"), test.body);
        if (test.level == -3)
            EXPECT_EQ(run.Value("body"), "");
        if (*test.language != '\0')
            EXPECT_EQ(run.Value("localised body"), "yes captions yesyes");
        EXPECT_EQ(run.Value("mode panels"), std::string(test.modePanels) + " arrow " + YesNo(test.arrow) + " popup yes state 0");
        // A tutorial level leaves the title's icon as the scene has it, hidden.
        EXPECT_EQ(run.Value("icons"), std::string(test.level >= 1 ? test.icon : "HUD-icon-target") + " " + test.icon +
                                          (test.level >= 1 ? " shown yes" : " shown no"));
        if (test.level >= 1)
            EXPECT_EQ(run.Value("icon at title's end"), "yes");
    }
}

// The play button stops the Quib's peek-in, plays its peek-out and hands the turn to the player
// 1.6 s later; a tap on the board meanwhile does nothing, and the window is off once it slid out.
TEST(ReversiHudRun, PlayStartsThePlayersTurnAfterTheStartSequence)
{
    Scenario scenario;
    scenario.pressPlay = false;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 23); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static float pressedAt = 0.0f;
        static std::string before;
        ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
        KestoEngine::GameObject* quib = Find("Panel_GreenQuibParent");
        const auto playing = [quib](const char* name) {
            bool any = false;
            lintra::ArrayOf<dfTweenPlayableBase*>* tweens = quib->GetComponents<dfTweenPlayableBase>();
            for (int i = 0; i < tweens->Length(); ++i)
                any = any || (Game::GameUtf8(tweens->At(i)->tweenName) == name && tweens->At(i)->get_IsPlaying());
            return any;
        };
        if (frame == 2)
        {
            Print(std::string("peek in before ") + YesNo(playing("PeekIn")));
            Click("UI Root/Objective Panel/Play Button");
            pressedAt = KestoEngine::Time::get_time();
            Print(std::string("after press: peek in ") + YesNo(playing("PeekIn")) + " peek out " + YesNo(playing("PeekOut")) +
                  " popup " + YesNo(hud->b_objectivePopupShowing) + " fade " + YesNo(Shown(hud->dfp_fadePanel)));
            before = Rows(gameplay);
        }
        if (frame == 6)
        {
            Tap(gameplay, 2, 4);
            Print(std::string("tap in the sequence changed the board ") + YesNo(Rows(gameplay) != before));
        }
        if (frame > 2 && gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn)
        {
            const float seconds = KestoEngine::Time::get_time() - pressedAt;
            Print(std::string("turn after 1.6 s ") + (seconds >= 1.6f && seconds < 1.6f + 0.0625f + 1e-4f ? "yes" : Number(seconds)));
            Print(std::string("objective panel active ") + YesNo(hud->dfp_objectivePanel->get_gameObject()->get_activeSelf()));
            return false;
        }
        return frame < 100;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("peek in before yes"));
    EXPECT_TRUE(run.Printed("after press: peek in no peek out yes popup no fade no")) << run.Value("after press:");
    EXPECT_TRUE(run.Printed("tap in the sequence changed the board no"));
    EXPECT_TRUE(run.Printed("turn after 1.6 s yes")) << run.Value("turn after 1.6 s");
    EXPECT_TRUE(run.Printed("objective panel active no"));
}

// Each special slot's button follows its count (12, none, endless), and choosing slot 3 lifts its
// button with its select and loop sounds; choosing it again drops back to the ordinary moves.
TEST(ReversiHudRun, PotionButtonsFollowTheirCountsAndTheChoice)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) {
        PlayTile(game, 0, 0, 0, 23);
        SetSpecialPotions(game, 4, 12, 0);
    };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
        const auto buttons = [hud]() {
            std::string text;
            for (int slot = 1; slot < 4; ++slot)
                text += (slot > 1 ? ", " : "") + SpriteName(hud->dfsA_potionSprites->At(slot)) + " '" +
                        LabelText(hud->dflA_potionNumbers->At(slot)) + "'";
            return text;
        };
        if (frame == 0)
            gameplay->iA_potionQuantities->At(3) = -1;
        if (frame == 1)
        {
            Print("counts " + buttons());
            gameplay->iA_potionQuantities->At(3) = 4;
            hud->SetPotionThree(); // none left: nothing
            Print("empty chosen " + std::to_string(gameplay->GetActivePotion()));
            hud->SetPotionFour();
            Print("chosen " + std::to_string(gameplay->GetActivePotion()) + " lift " + YesNo(hud->dft_moveUp4->get_IsPlaying()));
        }
        if (frame == 2)
            Print("chosen buttons " + buttons());
        if (frame == 14)
        {
            Print("heard " + Heard());
            hud->SetPotionFour();
            Print("again " + std::to_string(gameplay->GetActivePotion()) + " loop playing " +
                  YesNo(gameplay->rauc_audioController->as_loopingSoundFX->get_isPlaying()));
        }
        if (frame == 15)
        {
            Print("heard after " + Heard());
            return false;
        }
        return true;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_EQ(run.Value("counts"), "special3_unselected '12', special2_empty ' ', special1_unselected '\u221e'");
    EXPECT_TRUE(run.Printed("empty chosen 0"));
    EXPECT_TRUE(run.Printed("chosen 3 lift yes")) << run.Value("chosen");
    EXPECT_EQ(run.Value("chosen buttons"), "special3_unselected '12', special2_empty ' ', special1_selected '4'");
    const std::string heard = run.Value("heard");
    EXPECT_NE(heard.find("PotSelect3"), std::string::npos) << heard;
    EXPECT_NE(heard.find("Pot3 starts"), std::string::npos) << heard;
    EXPECT_TRUE(run.Printed("again 0 loop playing no")) << run.Value("again");
    EXPECT_EQ(run.Value("heard after").substr(heard.size()), " PotSelect0");
}

// The result window of a won level with sharing, a lost one and a won tutorial level: the
// words, the share text, the buttons, the analytics event and the score cover's fade.
TEST(ReversiHudRun, TheResultWindowsShowTheirWordsShareAndRecordTheLevel)
{
    struct Case
    {
        const char* name;
        int level;
        const char* title;
        const char* body;
        const char* buttons; // "both", "one" or "lose"
        const char* share;
        const char* event; // the event's pairs as the recorder keeps them, "" for none
        bool fades;
    };
    const Case cases[] = {
        {"won", 24, "Land Improved!", "You grabbed the target number of gems.", "both", "24",
         "_n=Reversi+level+won", true},
        {"lost", 908, "Defeated!", "You didn't reverse the target number of Quibs when the board was full.", "lose", "",
         "_n=Reversi+level+lost", false},
        {"won tutorial", -2, "Land Improved!", "", "one", "", "", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        static std::unique_ptr<AnalyticsRecorder> s_Recorder;
        Scenario scenario;
        scenario.prepare = [](Game::GameManager* game) {
            s_Recorder = std::make_unique<AnalyticsRecorder>();
            Game::KISSmetricsClient* metrics = game->GetComponent<Game::KISSmetricsClient>();
            metrics->trackingBaseURL = Game::GameText(s_Recorder->BaseURL());
            metrics->apiKey = Game::GameText("test-key");
            game->trackingOn = true;
        };
        scenario.prepare = [test, first = scenario.prepare](Game::GameManager* game) {
            first(game);
            PlayTile(game, 0, 0, 0, test.level);
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            static int decided = -1;
            ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
            if (frame == 1)
                Tap(gameplay, 0, 2);
            if (decided < 0 && Shown(hud->dfp_introWindow))
            {
                decided = frame;
                const bool won = gameplay->CheckForEnd() == ReversiGameplay::kWon;
                Print("title " + LabelText(won ? hud->dfl_upgradedTitleLabel : hud->dfl_defeatedTitleLabel));
                Print("body " + LabelText(won ? hud->dfl_upgradedBodyLabel : hud->dfl_defeatedBodyLabel));
                Print(std::string("buttons ") +
                      (Shown(hud->dfp_winButtonsBoth) ? "both" : Shown(hud->dfp_winButtonsOne) ? "one" : Shown(hud->dfp_loseParent) ? "lose" : "none") +
                      " message " + YesNo(Shown(hud->dfp_winMessagePanel)) + " potions " + YesNo(Shown(hud->dfp_potionsPanel)));
                auto* share = hud->dfb_fbShareButton->GetComponent<Game::FaceBookShareButton>();
                Print("share " + (share->stringtoSend != nullptr ? Game::GameUtf8(share->stringtoSend) : std::string()));
            }
            // The cover is whole for half a second, then fades over one.
            if (decided >= 0 && (frame == decided + 7 || frame == decided + 16 || frame == decided + 26))
                Print("cover " + std::to_string(frame - decided) + " " + Number(hud->dfp_ScorePanelCover->get_Opacity()));
            if (decided >= 0 && frame == decided + 30)
            {
                std::string events;
                for (const std::string& event : s_Recorder->GetEvents())
                    events += (events.empty() ? "" : "|") + event;
                Print("events " + (events.empty() ? std::string("none") : events));
                return false;
            }
            return frame < 400;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_EQ(run.Value("title"), test.title);
        if (*test.body != '\0')
            EXPECT_EQ(run.Value("body"), test.body);
        EXPECT_EQ(run.Value("buttons").substr(0, run.Value("buttons").find(' ')), test.buttons);
        EXPECT_NE(run.Value("buttons").find(std::string("message ") + YesNo(test.level > 0 && test.fades)), std::string::npos)
            << run.Value("buttons");
        EXPECT_NE(run.Value("buttons").find("potions no"), std::string::npos);
        EXPECT_EQ(run.Value("share"), test.share);
        const std::string events = run.Value("events");
        if (*test.event == '\0')
            EXPECT_EQ(events.find("Reversi+level"), std::string::npos) << events;
        else
        {
            EXPECT_NE(events.find(test.event), std::string::npos) << events;
            EXPECT_NE(events.find("Level+number=" + std::to_string(test.level)), std::string::npos) << events;
        }
        // Before the fade, halfway through it and after it (lost levels keep the cover).
        EXPECT_EQ(run.Value("cover 7"), "1");
        const double half = std::atof(run.Value("cover 16").c_str());
        EXPECT_EQ(half > 0.3 && half < 0.7, test.fades) << half;
        EXPECT_EQ(run.Value("cover 26"), test.fades ? "0" : "1");
    }
}

// The general popup for a replay with potions left and without (after the end), the quit popup,
// and the special-potion popup by index; the tiles take no tap while one is open.
TEST(ReversiHudRun, PopupsShowTheirWordsAndBringTheResultWindowBackAfterTheSlideOut)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 908); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int ended = -1;
        ReversiPopupManager* popups = gameplay->rpm_popupController;
        ReversiDFGUI* hud = gameplay->rdfgui_GUIController;
        ReversiResourceLoader* resources = gameplay->rrl_resourceLoader;
        const auto general = [popups]() {
            std::string answers;
            for (int panel = 0; panel < 4; ++panel)
                answers += Shown(popups->dfpA_popupButtonPanels->At(panel)) ? std::to_string(panel) : "";
            return LabelText(popups->dfl_testTitle) + " / " + LabelText(popups->dfl_testBody) + " / " + SpriteName(popups->dfs_anotherPotionSprite) +
                   " / " + (Shown(popups->dfl_worldPotQuantity) ? LabelText(popups->dfl_worldPotQuantity) : "no count") + " / [" +
                   answers + "]";
        };
        if (frame == 1)
        {
            resources->i_activePotionQuantity = 4;
            popups->ShowPopupReplay();
            Print("replay " + general());
            const std::string before = Rows(gameplay);
            Tap(gameplay, 0, 2);
            Print(std::string("tap under the popup changed the board ") + YesNo(Rows(gameplay) != before));
            popups->HidePopupReplay();
        }
        if (frame == 20)
        {
            popups->ShowSpecialPotionPopup(0);
            Print("special " + LabelText(popups->dfl_specialPotTitle) + " / " + SpriteName(popups->dfs_specialPotSprite) + " open " +
                  YesNo(popups->b_specialPotPopupVisible && Shown(popups->dfp_specialPotPopupPanel)));
            Click("UI Root/Special Potion Popup/Play Button");
            Print(std::string("special closed ") + YesNo(!popups->b_specialPotPopupVisible));
        }
        if (frame == 40)
        {
            Print(std::string("special off after its slide ") + YesNo(!popups->dfp_specialPotPopupPanel->get_gameObject()->get_activeSelf()));
            Tap(gameplay, 0, 2);
        }
        if (ended < 0 && frame > 40 && Shown(hud->dfp_introWindow))
        {
            ended = frame;
            resources->i_activePotionQuantity = 0;
            popups->ShowPopupQuit();
            Print("quit " + general() + " window " + YesNo(Shown(hud->dfp_introWindow)));
            popups->HidePopupQuit();
            popups->ShowPopupReplay();
            Print("none left " + general() + " window " + YesNo(Shown(hud->dfp_introWindow)));
            popups->HidePopupReplay();
        }
        if (ended >= 0 && Shown(hud->dfp_introWindow) && frame > ended)
        {
            Print(std::string("window back, slide-out playing ") + YesNo(popups->dft_popupTestOut->get_IsPlaying()) +
                  " buttons sliding " + YesNo(popups->dft_slideButtonsIn->get_IsPlaying()) + " after " +
                  std::to_string(frame - ended) + " popup off " +
                  YesNo(!popups->dfp_generalPopupPanel->get_gameObject()->get_activeSelf()));
            return false;
        }
        return frame < 400;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_EQ(run.Value("replay"),
              "Use Another? / If you play again you'll use another potion. Are you sure? / popupPotionGift-bottle2 / 4 / [0]");
    EXPECT_TRUE(run.Printed("tap under the popup changed the board no"));
    EXPECT_TRUE(run.Printed("special Freeze Potion / potion-popup-freeze open yes"));
    EXPECT_TRUE(run.Printed("special closed yes"));
    EXPECT_TRUE(run.Printed("special off after its slide yes"));
    EXPECT_EQ(run.Value("quit"), "Quit Game? / You'll lose this game and waste your potion. Are you sure? / "
                                 "popupPotionEmpty-bottle2 / no count / [1] window no");
    EXPECT_EQ(run.Value("none left"), "Uh Oh! / You've run out of potions! You'll need to analyse slides to earn more. / "
                                      "popupPotionEmpty-bottle2 / no count / [2] window no");
    // The slide-out takes 0.35 s: it ends in the sixth frame, and the window is seen in the next.
    EXPECT_EQ(run.Value("window back, slide-out playing"), "no buttons sliding yes after 7 popup off yes");
}
} // namespace ReversiSceneRunTests
