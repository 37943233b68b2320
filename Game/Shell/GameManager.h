#pragma once

#include "Game/Shell/AwsDatasetVersion.h"
#include "Game/Shell/FBManager.h"
#include "Kits/ClassLibrary/System/DateTime.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The game's one state object: on a scene object that survives every scene change, it holds
// what the player has done (saved whole through the save-file store) and what the scenes share.
// Saved fields follow the save file's key table; grids are 5 x 5 cells indexed [x, y] as
// cells[x * 5 + y]. Fields the managed code keeps private are public here only so that the
// translated code of the same class family and its tests reach them; their metadata stays private.
namespace Game
{
using IntArray = lintra::ArrayOf<int32_t>*;
using TextArray = lintra::ArrayOf<lintra::String*>*;



struct GameManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GameManager, KestoEngine::MonoBehaviour)

    static constexpr bool GAME_FLOW_ACTIVE = true;
    static constexpr bool IS_AMAZON_BUILD = false;
    static constexpr int32_t SPECIAL_POT_MAX = 99;
    static constexpr int32_t kRecentSlideSlots = 25;
    static constexpr int32_t kWorldSize = 5;
    static constexpr const char* kGiftPotionsPopup = "AlertPopUp_5GiftyPotions";

    static GameManager* instance;

    // Not saved.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, Number_of_Droplets_That_Make_up_a_SpecialPotion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, MAX_WORLDCOLOURID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, shouldActivateReversiSpecialPotionsTheseLevels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, Quality)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, QualityOverride)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, FBManager*, facebookManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isOnline)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, sharedAppPageLink)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, LOCALISATION_ENABLED)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, JSON_LOCALISATION_ENABLED)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, LOCALISATION_LANGUAGE)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, LANGUAGE_DETECTION_ENABLED)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, iosAppLink)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, androidAppLink)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, amazonApplink)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, termsandconditionsURL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, privacyURL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, FAQURL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, MoxaURL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, infoURL)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, _previousSceneName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, analysisEnteredViaGameFlow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, DEBUG_SKIP_GAME)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, showCredits)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, SecondsSpentInGame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, resumeTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, nextLevelToLoad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, _qualifiesForDailyPotionsOnReturn)

    // Saved, in the order of the save file's key table.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, currentSceneName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, introCutSceneViewed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, soundOn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, musicOn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, notificationsOnValue)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, trackingOn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, potions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, LastPotionIDused)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, DirectlyGoneIntoSlideAnalysisFromWorld)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, world)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, newWorld)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, balloons)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, balloonsBad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, droplets)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, dropletsBad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, dropletsEarned)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, SlideRefID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, RankID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, NumberOfWorldTilesUpgraded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, PotionTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, System::DateTime, PotionTimerPreviousDateTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, worldAnamationState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, activeTile)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentStoryProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, triggerWorldPopupWithThisID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, worldTutorialStage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, TutorialactiveTileStage)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, noPotionsLeftPopUpCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpForBalloonAward)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpForBadBalloonAward)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpForMaxAmountOfPotionReached)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpWellAnalysedPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpAnalyseAward)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ShouldShowPopUpMatchThree)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, firstTimeInWorldTileSet)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, askedToResetGame)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, AwardScreenForcompletingAndReseting)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, CompleteWorldCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, CompleteWorldCountNEWREVERSILEVELSTART)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, GotTheBird)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, userSharedAppInfo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, AchievementRefBools)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, AskIfUserWantsToConnectToAchievments)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, TheFirstStepAch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ChampionOfTheQuibsAch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, SaviourOfTheQuibsAch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, ChainReactionAch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, SuperReactionAch)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraAPIKey)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraUserID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraDataSetID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraSlideIDs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraSlideWorkflowIDs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraSlideCellaraIDs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, cellaraSlideStatus)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, cellaraNextSlideIndex)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, lastCelGroupID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, System::DateTime, lastPlayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, dailyLoginCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, totalDailyLoginCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, CurrentDailyPlayCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, CurrentPlayCountFOREVER)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, totalDailyPLAYCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, dailyRewardStep)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, rewardDataListCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentWorldColourID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isFirstDay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, boolDontWorryPopupShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, boolAnalysisIntroShown)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, awsJSON)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TextArray, cellaraRecentSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, recentBufferPointer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, firstTimeSeenDataSet)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, slideCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, reversiLevelProgress)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, reversiLevelToServe)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, IntArray, reversiReservedLevelTiles)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, ReversiReturnSuccessfully)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, shouldActivateReversiSpecialPotionsThisTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, reversiSpecialPotionsActivated)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, reversiSpecialPotions)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, reversiGamesWon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, IntArray, reversiSpecialPotsUsed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, reversiLevelsWon)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, AwsDatasetVersion, awsDatasetVersion)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, numControlSlidesQueued)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, _numControlSlidesCompleted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, remindMeLaterPressTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, appRatingSubmitted)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, rateNoThanksSelected)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, awsSupportContentDownloadedForCurrentDataset)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, tempSlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, strCelOffLineBuffer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, slidesAnalysed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, communitySlidesAnalysed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, System::DateTime, firstPlayDateTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, daysSinceFirstPlay)
    // The daily login overlay asked for while the loading scene brings the next scene: it is
    // loaded over that scene once it has arrived, as over the loading scene it would go with it.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, dailyLoginWaitsForScene)

    void ctor();

    // Engine messages.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationPause, bool paused)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationQuit)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLevelWasLoaded, int32_t level)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ScheduleInactivityNotificationAfterDelay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, iOSMemoryWarningReceiver, lintra::String* msg)

    // The save.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, LoadPrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SavePrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetPrefs)

    // Accessors.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_previousSceneName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_previousSceneName, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_notificationsOn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_notificationsOn, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_numControlSlidesCompleted)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_numControlSlidesCompleted, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_qualifiesForDailyPotionsOnReturn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_qualifiesForDailyPotionsOnReturn, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetGameFlowActive)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraAPIKey)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraAPIKey, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraUserID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraUserID, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraDataSetID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraDataSetID, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraSlideIDs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraSlideIDs, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraSlideStatus)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraSlideStatus, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetCellaraCurrentSlideIndex)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraCurrentSlideIndex, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraLastGroupID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraLastGroupID, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraSlideWorkflowIDs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraSlideWorkflowIDs, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCellaraSlideCellaraIDs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCellaraSlideCellaraIDs, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetAWSJSON)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetAWSJSON, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetDontWorryPopupShown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetDontWorryPopupShown, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetAnalysisIntroShown)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetAnalysisIntroShown, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetRecentBufferPointer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetRecentBufferPointer, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, GetfirstTimeSeenDataSet)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetfirstTimeSeenDataSet, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetSlideRefID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetSlideCount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetSlideCount, int32_t count)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetTempSlideCounter)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, IncTempSlideCounter)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetCelOffLineBuffer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetCelOffLineBuffer, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddToCelOffLineBuffer, lintra::String* strSlide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, getDEBUG_SKIP_GAME)

    // Recent-slide slots, one per world tile.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetcellaraRecentSlides, int32_t tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddCellaraRecentSlides, lintra::String* strKey, int32_t tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UpdateCellaraRecentSlide, lintra::String* key, int32_t tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetCellaraRecentSlides, int32_t tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RemoveRecentSlidesForTileWithRewardStatus, int32_t tile,
                          lintra::String* rewardStatusChar)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RemoveAllRecentSlidesWithRewardStatus, lintra::String* rewardStatusChar)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, AreSlideRewardChecksPendingForTile, int32_t tile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, AreSlideRewardChecksPendingOnAnyTile)

    // World tiles.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetActiveTile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetTileValueFromID, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, linkMetricsIDtoFaceBookID, lintra::String* s)

    // Start-up helpers and developer aids.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DetectSystemLanguage)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetOrientation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, toggleGameSkip)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoBackADay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, RemovePotionsForDailyRewardTest)

    // Scene changes through the loading scene "LoadScene" (GameManagerScenes.cpp).
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToStartScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToWorldScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToHelpScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToCutSceneScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToAnalysisScene, bool viaGameFlow)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToReversiScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToStory)

    // The two scene changes of the daily check that bypass the loading scene.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, GoToDailyLoginScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ReturnToLastViewedScene)

    // Daily login.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckDailyLogin)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, checkDailyPotions, int32_t daysSinceLastPlay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckDailyPotionsExternal)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, CalculateCalendarDayDifference, System::DateTime startDate,
                          System::DateTime endDate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, DaysSince1970, System::DateTime date)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, CalculateMinuteDifference, System::DateTime startDate,
                          System::DateTime endDate)

    // Reversi levels.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CalculateReversiLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, IntArray, getNextReversiLevelIDForTile, int32_t col, int32_t row)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ClearReversiReservedTile)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetReversiServedLevel)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetreversiLevelToServe)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetreversiLevelProgress)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetreversiLevelToServe, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetreversiLevelProgress, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, IncrementLevelProgressFromReversi)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, GetReversiActiveTileState)

    // Potions, counted in droplets.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, IntArray, converdropletsIntoPotionNumber, int32_t n)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddLivesPotions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MinusLivesPotions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, ReturnLivesPotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddReversiSpecialPotions, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MinusReversiSpecialPotions, int32_t ID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, activateSpecialPotions)

    static constexpr const char* kLoadSceneName = "LoadScene";

    // Cell [x, y] of a 5 x 5 grid field.
    static int32_t& Cell(IntArray grid, int32_t x, int32_t y) { return grid->At(x * kWorldSize + y); }

private:
    // The steps every change through the loading scene takes; the help screen leaves out the
    // reminder and the classification client's notice.
    void GoThroughLoadScene(const char* target, bool remindAndNotify);
};
} // namespace Game
