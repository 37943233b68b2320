// The game state's save: defaults of a first start, the file the save writes, reading it back,
// resetting, damaged values, the dataset version and the life cycle's saves.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AWSSimple.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <string>
#include <vector>

using Game::AwsDatasetVersion;
using Game::GameManager;

namespace
{
// Every key of the save file's table but the recent-slide slots and the control-slide answers.
const char* const kSavedKeys[] = {
    "currentSceneName", "introCutSceneViewed", "soundOn", "musicOn", "notificationsOn", "trackingOn", "potions",
    "LastPotionIDused", "DirectlyGoneIntoSlideAnalysisFromWorld", "world", "newWorld", "balloons", "balloonsBad",
    "droplets", "dropletsBad", "dropletsEarned", "SlideRefID", "RankID", "NumberOfWorldTilesUpgraded", "PotionTimer",
    "PotionTimerPreviousDateTime", "worldAnamationState", "activeTile", "currentStoryProgress",
    "triggerWorldPopupWithThisID", "worldTutorialStage", "TutorialactiveTileStage", "noPotionsLeftPopUpCount",
    "ShouldShowPopUpForBalloonAward", "ShouldShowPopUpForBadBalloonAward", "ShouldShowPopUpForMaxAmountOfPotionReached",
    "ShouldShowPopUpWellAnalysedPopup", "ShouldShowPopUpAnalyseAward", "ShouldShowPopUpMatchThree",
    "firstTimeInWorldTileSet", "askedToResetGame", "AwardScreenForcompletingAndReseting", "CompleteWorldCount",
    "CompleteWorldCountNEWREVERSILEVELSTART", "GotTheBird", "userSharedAppInfo", "AchievementRefBools",
    "AskIfUserWantsToConnectToAchievments", "TheFirstStepAch", "ChampionOfTheQuibsAch", "SaviourOfTheQuibsAch",
    "ChainReactionAch", "SuperReactionAch", "cellaraAPIKey", "cellaraUserID", "cellaraDataSetID", "cellaraSlideIDs",
    "cellaraSlideWorkflowIDs", "cellaraSlideCellaraIDs", "cellaraSlideStatus", "cellaraNextSlideIndex",
    "lastCelGroupID", "lastPlayTime", "dailyLoginCount", "totalDailyLoginCount", "CurrentDailyPlayCount",
    "CurrentPlayCountFOREVER", "totalDailyPLAYCount", "dailyRewardStep", "rewardDataListCount", "currentWorldColourID",
    "isFirstDay", "boolDontWorryPopupShown", "boolAnalysisIntroShown", "awsJSON", "recentBufferPointer",
    "firstTimeSeenDataSet", "slideCount", "ReversiLevelProgress", "ReversiLevelToServe", "ReservedLevelTiles",
    "ReversiReturnSuccessfully", "shouldActivateReversiSpecialPotionsThisTime", "reversiSpecialPotionsActivated",
    "ReversiSpecialPotions", "ReversiGamesWon", "ReversiSpecialPotsUsed", "ReversiLevelsWon", "AwsDatasetVersion",
    "NumControlSlidesQueued", "NumControlSlidesCompleted", "remindMeLaterPressTime", "appRatingSubmitted",
    "rateNoThanksSelected", "awsContentDownloaded", "tempSlideCounter", "strCelOffLineBuffer", "slidesAnalysed",
    "communitySlidesAnalysed", "FirstPlayDateTime", "DaysSinceFirstPlay",
};

void ExpectDefaults(GameManager* game)
{
    EXPECT_EQ(Utf8(game->currentSceneName), "Start");
    EXPECT_EQ(Values(game->potions), (std::vector<int32_t>{15, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Values(game->world), std::vector<int32_t>(25, -1));
    EXPECT_EQ(Values(game->newWorld), std::vector<int32_t>(25, -1));
    EXPECT_EQ(Values(game->balloons), std::vector<int32_t>(25, 0));
    EXPECT_EQ(Values(game->activeTile), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(Values(game->CompleteWorldCountNEWREVERSILEVELSTART), (std::vector<int32_t>{0, 176}));
    EXPECT_EQ(Values(game->AchievementRefBools), std::vector<int32_t>(38, 0));
    EXPECT_EQ(game->dailyLoginCount, -1);
    EXPECT_EQ(game->totalDailyLoginCount, -1);
    EXPECT_EQ(game->reversiLevelProgress, -1);
    EXPECT_EQ(game->reversiLevelToServe, -1);
    EXPECT_EQ(game->ReversiReturnSuccessfully, -1);
    EXPECT_EQ(game->rewardDataListCount, 8);
    EXPECT_EQ(game->currentWorldColourID, -1);
    EXPECT_FLOAT_EQ(game->PotionTimer, -1.0f);
    EXPECT_TRUE(game->soundOn);
    EXPECT_TRUE(game->musicOn);
    EXPECT_TRUE(game->get_notificationsOn());
    EXPECT_TRUE(game->isFirstDay);
    EXPECT_TRUE(game->firstTimeSeenDataSet);
    EXPECT_FALSE(game->introCutSceneViewed);
    EXPECT_EQ(game->awsDatasetVersion, AwsDatasetVersion::Production);
    EXPECT_EQ(Utf8(game->GetcellaraRecentSlides(24)), "");
    EXPECT_EQ(Utf8(game->GetCelOffLineBuffer()), "");
}
} // namespace

TEST_F(GameShellTest, AFirstStartTakesEveryDefaultAndTheSaveWritesEveryKeyOnOneLine)
{
    GameManager* game = NewGameManager();
    ASSERT_EQ(GameManager::instance, game);
    ExpectDefaults(game);

    game->SavePrefs();
    const std::string text = SaveFileText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    for (const char* key : kSavedKeys)
        EXPECT_NE(text.find(std::string(key) + " : "), std::string::npos) << key;
    for (int slot = 0; slot < 25; ++slot)
        EXPECT_NE(text.find("cellaraRecentSlides" + std::to_string(slot) + " :  : System.String"), std::string::npos) << slot;
    for (const char* entry : {"balloons : 0,0,0,0,0\\;0,0,0,0,0\\;0,0,0,0,0\\;0,0,0,0,0\\;0,0,0,0,0 : System.String",
                              "world : -1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1 : System.String",
                              "ReversiLevelProgress : -1 : System.Int32", "musicOn : True : System.Boolean",
                              "activeTile : -1,-1 : System.String", "potions : 15,0,0,0,0,0,0 : System.String",
                              "PotionTimer : -1 : System.Single", "AwsDatasetVersion : Production : System.String"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
}

TEST_F(GameShellTest, WhatIsSavedReadsBackAndAResetGivesTheDefaultsAgain)
{
    GameManager* game = NewGameManager();
    game->potions->Elements()[0] = 7;
    GameManager::Cell(game->world, 2, 3) = 4;
    game->activeTile->Elements()[0] = 2;
    game->activeTile->Elements()[1] = 3;
    game->musicOn = false;
    game->set_notificationsOn(false);
    game->PotionTimer = 12.5f;
    game->reversiLevelProgress = 11;
    game->currentSceneName = Text("World");
    game->SetCellaraAPIKey(Text("key;with:marks\\"));
    game->AddCellaraRecentSlides(Text("U123456789"), 17);
    game->lastPlayTime = System::DateTime::New(2026, 3, 4, 5, 6, 7);
    game->awsDatasetVersion = AwsDatasetVersion::Dev;
    game->SavePrefs();

    // A new run: a new store over the same file and a new game state.
    ReopenStore();
    GameManager::instance = nullptr;
    GameManager* again = NewGameManager("Again");
    EXPECT_EQ(again->potions->Elements()[0], 7);
    EXPECT_EQ(GameManager::Cell(again->world, 2, 3), 4);
    EXPECT_EQ(again->GetActiveTile(), 17);
    EXPECT_EQ(again->GetTileValueFromID(17), 4);
    EXPECT_FALSE(again->musicOn);
    EXPECT_FALSE(again->get_notificationsOn());
    EXPECT_FLOAT_EQ(again->PotionTimer, 12.5f);
    EXPECT_EQ(again->reversiLevelProgress, 11);
    EXPECT_EQ(Utf8(again->currentSceneName), "World");
    EXPECT_EQ(Utf8(again->GetCellaraAPIKey()), "key;with:marks\\");
    EXPECT_EQ(Utf8(again->GetcellaraRecentSlides(17)), "U123456789,");
    EXPECT_EQ(again->lastPlayTime, System::DateTime::New(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(again->awsDatasetVersion, AwsDatasetVersion::Dev);

    again->ResetPrefs();
    ExpectDefaults(again);
}

TEST_F(GameShellTest, DamagedValuesTakeTheirDefaultsWithAWarningAndTheRestLoads)
{
    folder->WriteFile("PlayerPrefs.txt",
                      "potions : 1,x,3 : System.String ; world : 1,2,3\\;4,5,6 : System.String ; "
                      "lastPlayTime : not a time : System.String ; AwsDatasetVersion : Staging : System.String ; "
                      "RankID : 42 : System.Int32 ; FutureKey : kept : System.String");
    ReopenStore();
    GameManager* game = NewGameManager();

    EXPECT_EQ(Values(game->potions), (std::vector<int32_t>{15, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Values(game->world), std::vector<int32_t>(25, -1));
    EXPECT_EQ(game->awsDatasetVersion, AwsDatasetVersion::Production);
    EXPECT_EQ(game->RankID, 42);
    EXPECT_TRUE(LoggedContaining("\"potions\""));
    EXPECT_TRUE(LoggedContaining("[LoadPrefs] \"world\" is not a 5 x 5 grid"));
    EXPECT_TRUE(LoggedContaining("[LoadPrefs] \"lastPlayTime\" does not hold a date-time"));
    EXPECT_TRUE(LoggedContaining("[LoadPrefs] \"AwsDatasetVersion\" names no dataset version (\"Staging\")"));

    game->SavePrefs();
    const std::string text = SaveFileText();
    EXPECT_NE(text.find("FutureKey : kept : System.String"), std::string::npos);
    EXPECT_NE(text.find("AwsDatasetVersion : Production : System.String"), std::string::npos);
}

TEST_F(GameShellTest, TheDatasetVersionIsSavedByNameAndReadInAnyLetterCase)
{
    folder->WriteFile("PlayerPrefs.txt", "AwsDatasetVersion : PRODUCTION : System.String");
    ReopenStore();
    GameManager* game = NewGameManager();
    EXPECT_EQ(game->awsDatasetVersion, AwsDatasetVersion::Production);
    folder->WriteFile("PlayerPrefs.txt", "AwsDatasetVersion : dev : System.String");
    ReopenStore();
    game->LoadPrefs();
    EXPECT_EQ(game->awsDatasetVersion, AwsDatasetVersion::Dev);

    // The developer button needs the classification client too.
    KestoEngine::GameObject* panel = NewObject("Developer Panel");
    Game::AWSSimple* button = panel->AddComponent<Game::AWSSimple>();
    button->OnClick(nullptr, nullptr);
    EXPECT_EQ(game->awsDatasetVersion, AwsDatasetVersion::Dev);

    Game::CelManager* client = NewObject("CelManager")->AddComponent<Game::CelManager>();
    ASSERT_EQ(Game::CelManager::instance, client);
    button->OnClick(nullptr, nullptr);
    EXPECT_EQ(client->get_awsDatasetVersion(), AwsDatasetVersion::Simple);
    game->SavePrefs();
    EXPECT_NE(SaveFileText().find("AwsDatasetVersion : Simple : System.String"), std::string::npos);
    EXPECT_EQ(Game::ConfigParams::defaultAwsDatasetVersion, AwsDatasetVersion::Production);
}

TEST_F(GameShellTest, ASecondGameStateGoesAwayWithItsObjectAndTheFirstKeepsItsState)
{
    GameManager* first = NewGameManager();
    first->RankID = 9;
    KestoEngine::GameObject* secondObject = NewObject("GameManager");
    const int32_t secondID = secondObject->GetInstanceID();
    secondObject->AddComponent<Game::KISSmetricsClient>();
    secondObject->AddComponent<GameManager>();
    EndFrame();

    EXPECT_EQ(GameManager::instance, first);
    EXPECT_EQ(first->RankID, 9);
    EXPECT_EQ(FindObjectByInstanceID(secondID), nullptr);
}

TEST_F(GameShellTest, PauseSavesAndQuitSaves)
{
    GameManager* game = NewGameManager();
    game->SetAnalysisIntroShown(true);
    game->RankID = 3;
    game->OnApplicationPause(true);
    EXPECT_NE(SaveFileText().find("RankID : 3 : System.Int32"), std::string::npos);
    EXPECT_NE(SaveFileText().find("boolAnalysisIntroShown : False : System.Boolean"), std::string::npos);

    game->OnApplicationPause(false);
    game->RankID = 4;
    EXPECT_NE(SaveFileText().find("RankID : 3 : System.Int32"), std::string::npos);
    game->OnApplicationQuit();
    EXPECT_NE(SaveFileText().find("RankID : 4 : System.Int32"), std::string::npos);
}

TEST_F(GameShellTest, RecentSlideSlotsKeepTheirEntriesAsTheClassificationClientExpects)
{
    GameManager* game = NewGameManager();
    struct Case
    {
        const char* name;
        const char* slot;
        const char* operation;
        const char* argument;
        int32_t tile;
        const char* expected;
    };
    const Case cases[] = {
        {"a short entry is refused", "", "add", "U12345678", 3, ""},
        {"tile 25 is refused", "", "add", "U123456789", 25, ""},
        {"tile -1 is refused", "", "add", "U123456789", -1, ""},
        {"an empty slot takes the entry and a comma", "", "add", "U123456789", 3, "U123456789,"},
        {"a slot without a trailing comma gets one before", "C000000000", "add", "U123456789", 3,
         "C000000000,U123456789,"},
        {"removal keeps the other statuses", "N000000001,U000000002,,N000000003,", "remove", "N", 3, "U000000002,"},
        {"removal ignores blanks before the status", " N000000001,U000000002,", "remove", "N", 3, "U000000002,"},
    };
    for (const Case& c : cases)
    {
        const int32_t slot = c.tile >= 0 && c.tile < 25 ? c.tile : 3;
        game->UpdateCellaraRecentSlide(Text(c.slot), slot);
        if (std::string(c.operation) == "add")
            game->AddCellaraRecentSlides(Text(c.argument), c.tile);
        else
            game->RemoveRecentSlidesForTileWithRewardStatus(c.tile, Text(c.argument));
        EXPECT_EQ(Utf8(game->GetcellaraRecentSlides(slot)), c.expected) << c.name;
        game->ResetCellaraRecentSlides(slot);
    }

    EXPECT_FALSE(game->AreSlideRewardChecksPendingOnAnyTile());
    game->UpdateCellaraRecentSlide(Text("N000000001,C000000002,"), 20);
    EXPECT_TRUE(game->AreSlideRewardChecksPendingForTile(20));
    EXPECT_TRUE(game->AreSlideRewardChecksPendingOnAnyTile());
    game->RemoveAllRecentSlidesWithRewardStatus(Text("C"));
    EXPECT_FALSE(game->AreSlideRewardChecksPendingOnAnyTile());

    game->AddToCelOffLineBuffer(Text("x"));
    EXPECT_EQ(Utf8(game->GetCelOffLineBuffer()), "x,");
}
