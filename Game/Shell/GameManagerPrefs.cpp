// The save: every saved field under its key, read and written in the order of the key table by
// one visit of the fields, so the reader and the writer cannot drift apart.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Prefs/Prefs.h"

#include <string>
#include <vector>

namespace Game
{
namespace
{
using Kits::Prefs;

// Which clock gives a missing date-time its default.
enum class Clock
{
    Universal,
    Local,
};

IntArray IntsOf(const std::vector<int32_t>& values)
{
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), static_cast<intptr_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->Elements()[i] = values[i];
    return array;
}

IntArray FilledGrid(int32_t fill)
{
    return IntsOf(std::vector<int32_t>(GameManager::kWorldSize * GameManager::kWorldSize, fill));
}

std::string RecentSlideKey(int32_t slot)
{
    return "cellaraRecentSlides" + std::to_string(slot);
}

struct PrefsReader
{
    GameManager& game;

    void Text(const char* key, lintra::String*& field, const char* defaultValue)
    {
        field = Prefs::GetString(GameText(key), GameText(defaultValue));
    }
    void Flag(const char* key, bool& field, bool defaultValue) { field = Prefs::GetBool(GameText(key), defaultValue); }
    void Whole(const char* key, int32_t& field, int32_t defaultValue) { field = Prefs::GetInt(GameText(key), defaultValue); }
    void Real(const char* key, float& field, float defaultValue) { field = Prefs::GetFloat(GameText(key), defaultValue); }
    void List(const char* key, IntArray& field, const std::vector<int32_t>& defaultValue)
    {
        field = Prefs::GetIntArray(GameText(key), IntsOf(defaultValue));
    }
    // A stored grid of another shape would send every later [x, y] outside the array.
    void Grid(const char* key, IntArray& field, int32_t fill)
    {
        IntArray cells = Prefs::GetGrid(GameText(key), FilledGrid(fill), GameManager::kWorldSize);
        if (cells->Length() != GameManager::kWorldSize * GameManager::kWorldSize)
        {
            GameWarning(std::string("[LoadPrefs] \"") + key + "\" is not a 5 x 5 grid; the default is used");
            cells = FilledGrid(fill);
        }
        field = cells;
    }
    // A text that is no date-time would raise out of the game's start-up.
    void Moment(const char* key, System::DateTime& field, Clock clock)
    {
        const System::DateTime now = clock == Clock::Universal ? GameUtcNow() : GameLocalNow();
        const std::string text = GameUtf8(Prefs::GetString(GameText(key), now.ToString()));
        if (System::DateTime::TryParse(text, field))
            return;
        GameWarning(std::string("[LoadPrefs] \"") + key + "\" does not hold a date-time (\"" + text + "\"); the default is used");
        field = now;
    }
    void DatasetVersion(const char* key, AwsDatasetVersion& field)
    {
        const AwsDatasetVersion fallback = ConfigParams::defaultAwsDatasetVersion;
        const std::string text = GameUtf8(Prefs::GetString(GameText(key), GameText(AwsDatasetVersionName(fallback))));
        if (const std::optional<AwsDatasetVersion> version = ParseAwsDatasetVersion(text))
        {
            field = *version;
            return;
        }
        GameWarning(std::string("[LoadPrefs] \"") + key + "\" names no dataset version (\"" + text + "\"); the default is used");
        field = fallback;
    }
    void Notifications(const char* key) { game.set_notificationsOn(Prefs::GetBool(GameText(key), true)); }
};

struct PrefsWriter
{
    GameManager& game;

    void Text(const char* key, lintra::String*& field, const char*) { Prefs::SetString(GameText(key), field); }
    void Flag(const char* key, bool& field, bool) { Prefs::SetBool(GameText(key), field); }
    void Whole(const char* key, int32_t& field, int32_t) { Prefs::SetInt(GameText(key), field); }
    void Real(const char* key, float& field, float) { Prefs::SetFloat(GameText(key), field); }
    void List(const char* key, IntArray& field, const std::vector<int32_t>&) { Prefs::SetIntArray(GameText(key), field); }
    void Grid(const char* key, IntArray& field, int32_t) { Prefs::SetGrid(GameText(key), field, GameManager::kWorldSize); }
    void Moment(const char* key, System::DateTime& field, Clock) { Prefs::SetString(GameText(key), field.ToString()); }
    void DatasetVersion(const char* key, AwsDatasetVersion& field)
    {
        Prefs::SetString(GameText(key), GameText(AwsDatasetVersionName(field)));
    }
    void Notifications(const char* key) { Prefs::SetBool(GameText(key), game.notificationsOnValue); }
};

template <class Visitor>
void VisitSavedFields(GameManager& g, Visitor& v)
{
    const std::vector<int32_t> fiveZeros(5, 0);
    const std::vector<int32_t> threeZeros(3, 0);
    v.Text("currentSceneName", g.currentSceneName, "Start");
    v.Flag("introCutSceneViewed", g.introCutSceneViewed, false);
    v.Flag("soundOn", g.soundOn, true);
    v.Flag("musicOn", g.musicOn, true);
    v.Notifications("notificationsOn");
    v.Flag("trackingOn", g.trackingOn, true);
    v.List("potions", g.potions, {15, 0, 0, 0, 0, 0, 0});
    v.Whole("LastPotionIDused", g.LastPotionIDused, 0);
    v.Flag("DirectlyGoneIntoSlideAnalysisFromWorld", g.DirectlyGoneIntoSlideAnalysisFromWorld, false);
    v.Grid("world", g.world, -1);
    v.Grid("newWorld", g.newWorld, -1);
    v.Grid("balloons", g.balloons, 0);
    v.Grid("balloonsBad", g.balloonsBad, 0);
    v.List("droplets", g.droplets, fiveZeros);
    v.List("dropletsBad", g.dropletsBad, fiveZeros);
    v.Whole("dropletsEarned", g.dropletsEarned, 0);
    v.Whole("SlideRefID", g.SlideRefID, 0);
    v.Whole("RankID", g.RankID, 0);
    v.Whole("NumberOfWorldTilesUpgraded", g.NumberOfWorldTilesUpgraded, 0);
    v.Real("PotionTimer", g.PotionTimer, -1.0f);
    v.Moment("PotionTimerPreviousDateTime", g.PotionTimerPreviousDateTime, Clock::Universal);
    v.Grid("worldAnamationState", g.worldAnamationState, 0);
    v.List("activeTile", g.activeTile, {-1, -1});
    v.Whole("currentStoryProgress", g.currentStoryProgress, 0);
    v.Text("triggerWorldPopupWithThisID", g.triggerWorldPopupWithThisID, "");
    v.Whole("worldTutorialStage", g.worldTutorialStage, 0);
    v.Whole("TutorialactiveTileStage", g.TutorialactiveTileStage, 0);
    v.Whole("noPotionsLeftPopUpCount", g.noPotionsLeftPopUpCount, 0);
    v.Flag("ShouldShowPopUpForBalloonAward", g.ShouldShowPopUpForBalloonAward, true);
    v.Flag("ShouldShowPopUpForBadBalloonAward", g.ShouldShowPopUpForBadBalloonAward, true);
    v.Flag("ShouldShowPopUpForMaxAmountOfPotionReached", g.ShouldShowPopUpForMaxAmountOfPotionReached, true);
    v.Flag("ShouldShowPopUpWellAnalysedPopup", g.ShouldShowPopUpWellAnalysedPopup, true);
    v.Flag("ShouldShowPopUpAnalyseAward", g.ShouldShowPopUpAnalyseAward, true);
    v.Flag("ShouldShowPopUpMatchThree", g.ShouldShowPopUpMatchThree, true);
    v.Flag("firstTimeInWorldTileSet", g.firstTimeInWorldTileSet, true);
    v.Whole("askedToResetGame", g.askedToResetGame, 0);
    v.Flag("AwardScreenForcompletingAndReseting", g.AwardScreenForcompletingAndReseting, false);
    v.Whole("CompleteWorldCount", g.CompleteWorldCount, 0);
    v.List("CompleteWorldCountNEWREVERSILEVELSTART", g.CompleteWorldCountNEWREVERSILEVELSTART, {0, 176});
    v.Flag("GotTheBird", g.GotTheBird, false);
    v.Flag("userSharedAppInfo", g.userSharedAppInfo, false);
    v.List("AchievementRefBools", g.AchievementRefBools, std::vector<int32_t>(38, 0));
    v.Flag("AskIfUserWantsToConnectToAchievments", g.AskIfUserWantsToConnectToAchievments, true);
    v.Flag("TheFirstStepAch", g.TheFirstStepAch, false);
    v.Flag("ChampionOfTheQuibsAch", g.ChampionOfTheQuibsAch, false);
    v.Flag("SaviourOfTheQuibsAch", g.SaviourOfTheQuibsAch, false);
    v.Flag("ChainReactionAch", g.ChainReactionAch, false);
    v.Flag("SuperReactionAch", g.SuperReactionAch, false);
    v.Text("cellaraAPIKey", g.cellaraAPIKey, "");
    v.Text("cellaraUserID", g.cellaraUserID, "");
    v.Text("cellaraDataSetID", g.cellaraDataSetID, "");
    v.Text("cellaraSlideIDs", g.cellaraSlideIDs, "");
    v.Text("cellaraSlideWorkflowIDs", g.cellaraSlideWorkflowIDs, "");
    v.Text("cellaraSlideCellaraIDs", g.cellaraSlideCellaraIDs, "");
    v.Text("cellaraSlideStatus", g.cellaraSlideStatus, "");
    v.Whole("cellaraNextSlideIndex", g.cellaraNextSlideIndex, 0);
    v.Text("lastCelGroupID", g.lastCelGroupID, "");
    v.Moment("lastPlayTime", g.lastPlayTime, Clock::Local);
    v.Whole("dailyLoginCount", g.dailyLoginCount, -1);
    v.Whole("totalDailyLoginCount", g.totalDailyLoginCount, -1);
    v.Whole("CurrentDailyPlayCount", g.CurrentDailyPlayCount, 0);
    v.Whole("CurrentPlayCountFOREVER", g.CurrentPlayCountFOREVER, 0);
    v.Whole("totalDailyPLAYCount", g.totalDailyPLAYCount, 0);
    v.Whole("dailyRewardStep", g.dailyRewardStep, 0);
    v.Whole("rewardDataListCount", g.rewardDataListCount, 8);
    v.Whole("currentWorldColourID", g.currentWorldColourID, -1);
    v.Flag("isFirstDay", g.isFirstDay, true);
    v.Flag("boolDontWorryPopupShown", g.boolDontWorryPopupShown, false);
    v.Flag("boolAnalysisIntroShown", g.boolAnalysisIntroShown, false);
    v.Text("awsJSON", g.awsJSON, "");
    for (int32_t slot = 0; slot < GameManager::kRecentSlideSlots; ++slot)
        v.Text(RecentSlideKey(slot).c_str(), g.cellaraRecentSlides->Elements()[slot], "");
    v.Whole("recentBufferPointer", g.recentBufferPointer, 0);
    v.Flag("firstTimeSeenDataSet", g.firstTimeSeenDataSet, true);
    v.Whole("slideCount", g.slideCount, 0);
    v.Whole("ReversiLevelProgress", g.reversiLevelProgress, -1);
    v.Whole("ReversiLevelToServe", g.reversiLevelToServe, -1);
    v.Grid("ReservedLevelTiles", g.reversiReservedLevelTiles, 0);
    v.Whole("ReversiReturnSuccessfully", g.ReversiReturnSuccessfully, -1);
    v.List("shouldActivateReversiSpecialPotionsThisTime", g.shouldActivateReversiSpecialPotionsThisTime, threeZeros);
    v.List("reversiSpecialPotionsActivated", g.reversiSpecialPotionsActivated, threeZeros);
    v.List("ReversiSpecialPotions", g.reversiSpecialPotions, threeZeros);
    v.List("ReversiGamesWon", g.reversiGamesWon, fiveZeros);
    v.List("ReversiSpecialPotsUsed", g.reversiSpecialPotsUsed, threeZeros);
    v.Whole("ReversiLevelsWon", g.reversiLevelsWon, 0);
    v.DatasetVersion("AwsDatasetVersion", g.awsDatasetVersion);
    v.Whole("NumControlSlidesQueued", g.numControlSlidesQueued, 0);
    v.Whole("NumControlSlidesCompleted", g._numControlSlidesCompleted, 0);
    v.Whole("remindMeLaterPressTime", g.remindMeLaterPressTime, 0);
    v.Flag("appRatingSubmitted", g.appRatingSubmitted, false);
    v.Flag("rateNoThanksSelected", g.rateNoThanksSelected, false);
    v.Flag("awsContentDownloaded", g.awsSupportContentDownloadedForCurrentDataset, false);
    v.Whole("tempSlideCounter", g.tempSlideCounter, 0);
    v.Text("strCelOffLineBuffer", g.strCelOffLineBuffer, "");
    v.Whole("slidesAnalysed", g.slidesAnalysed, 0);
    v.Whole("communitySlidesAnalysed", g.communitySlidesAnalysed, 0);
    v.Moment("FirstPlayDateTime", g.firstPlayDateTime, Clock::Local);
    v.Whole("DaysSinceFirstPlay", g.daysSinceFirstPlay, 0);
}

constexpr const char* kControlSlideAnswersKey = "controlSlideAnswers";
} // namespace

void GameManager::LoadPrefs()
{
    LINTRA_FRAME_AT(&GameManager::LoadPrefs, "GameManager.cs", 10);
    PrefsReader reader{*this};
    VisitSavedFields(*this, reader);
    lintra::String* answers = Prefs::GetString(GameText(kControlSlideAnswersKey), GameText(""));
    // The answers are the client class's, there before and without its instance.
    CelManager::SetControlSlideAnswersFromPrefsString(answers);
    GameLog(std::string("[LoadPrefs] appRatingSubmitted: ") + BoolText(appRatingSubmitted));
    GameLog("[LoadPrefs] remindMeLaterPressTime: " + std::to_string(remindMeLaterPressTime));
}

void GameManager::SavePrefs()
{
    LINTRA_FRAME_AT(&GameManager::SavePrefs, "GameManager.cs", 11);
    PrefsWriter writer{*this};
    VisitSavedFields(*this, writer);
    if (CelManager::DoControlSlideAnswersExist())
        Prefs::SetString(GameText(kControlSlideAnswersKey), CelManager::GetControlSlideAnswersPrefsString());
    Prefs::Flush();
}

void GameManager::ResetPrefs()
{
    LINTRA_FRAME_AT(&GameManager::ResetPrefs, "GameManager.cs", 12);
    Prefs::DeleteAll();
    LoadPrefs();
    if (CelManager::instance != nullptr)
        CelManager::instance->Init();
    CelManager::ClearControlSlideAnswers();
}
} // namespace Game
