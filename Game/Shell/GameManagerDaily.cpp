// The daily-login check, the Reversi level reservations and the potion counts.
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/World/WorldManager.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
namespace
{
// The class library's default text of a double (round-trip form, as the log shows it).
std::string NumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

IntArray Pair(int32_t first, int32_t second)
{
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 2);
    array->Elements()[0] = first;
    array->Elements()[1] = second;
    return array;
}
} // namespace

int32_t GameManager::DaysSince1970(System::DateTime date)
{
    const System::DateTime epoch = System::DateTime::New(1970, 1, 1, 0, 0, 0);
    return date.ToUniversalTime().Subtract(epoch).get_Days();
}

int32_t GameManager::CalculateCalendarDayDifference(System::DateTime startDate, System::DateTime endDate)
{
    const double spanInDays = endDate.Subtract(startDate).get_TotalDays();
    GameLog("[CheckDailyLogin] timespanInDays: " + NumberText(spanInDays));
    const System::DateTime end = startDate.AddDays(spanInDays);
    const int32_t startDay = DaysSince1970(startDate);
    const int32_t endDay = DaysSince1970(end);
    GameLog("[CheckDailyLogin] startDayCount: " + std::to_string(startDay) + ", endDayCount: " + std::to_string(endDay));
    const int32_t difference = endDay - startDay;
    GameLog("[CheckDailyLogin] dayDifference: " + std::to_string(difference));
    return difference;
}

int32_t GameManager::CalculateMinuteDifference(System::DateTime startDate, System::DateTime endDate)
{
    const double minutes = endDate.Subtract(startDate).get_TotalMinutes();
    GameLog("[CheckDailyLogin] timespanInMinutes: " + NumberText(minutes));
    const int32_t floored = static_cast<int32_t>(std::floor(minutes));
    GameLog("[CheckDailyLogin] flooredMinutes: " + std::to_string(floored));
    return floored;
}

void GameManager::CheckDailyLogin()
{
    LINTRA_FRAME_AT(&GameManager::CheckDailyLogin, "GameManager.cs", 20);
    KISSmetricsClient* metrics = GetComponent<KISSmetricsClient>();
    const System::DateTime now = GameLocalNow();
    const int32_t days = CalculateCalendarDayDifference(lastPlayTime, now);
    GameLog("[CheckDailyLogin] dailyLoginCount: " + std::to_string(dailyLoginCount) +
            ", totalDailyLoginCount: " + std::to_string(totalDailyLoginCount) +
            ", daysSinceLastPlay: " + std::to_string(days));
    if (days > 1)
    {
        isFirstDay = false;
        if (metrics != nullptr)
            metrics->sendOnStartOfGameinNewDay();
        set_qualifiesForDailyPotionsOnReturn(true);
        dailyLoginCount = 0;
        CurrentDailyPlayCount = 0;
        GameLog("[CheckDailyLogin] Days since last play greater than 1.");
        lastPlayTime = now;
        ReturnToLastViewedScene();
    }
    else if (days == 0)
    {
        ++CurrentDailyPlayCount;
        if (dailyLoginCount == -1)
        {
            dailyLoginCount = 0;
            ++totalDailyLoginCount;
            ++totalDailyPLAYCount;
            if (metrics != nullptr)
                metrics->sendFirstPlay();
        }
    }
    else if (days == 1)
    {
        isFirstDay = false;
        ++dailyLoginCount;
        ++totalDailyLoginCount;
        ++totalDailyPLAYCount;
        CurrentDailyPlayCount = 0;
        set_qualifiesForDailyPotionsOnReturn(true);
        lastPlayTime = now;
        if (dailyRewardStep < rewardDataListCount)
        {
            GameLog("[CheckDailyLogin] Should go to daily login scene - rewards are still available");
            GoToDailyLoginScene();
        }
        else
        {
            GameLog("[CheckDailyLogin] No more rewards to give.");
        }
    }
    const int32_t sinceFirstPlay = CalculateCalendarDayDifference(firstPlayDateTime, now);
    if (daysSinceFirstPlay < sinceFirstPlay)
    {
        daysSinceFirstPlay = sinceFirstPlay;
        if (metrics != nullptr)
            metrics->sendOnStartOfGameinNewDay();
    }
    checkDailyPotions(days);
    ++CurrentPlayCountFOREVER;
    if (metrics != nullptr)
        metrics->sendOnStartOfGame();
}

void GameManager::checkDailyPotions(int32_t daysSinceLastPlay)
{
    GameLog("[CheckDailyLogin] checkDailyPotions");
    if (daysSinceLastPlay >= 1 && CurrentDailyPlayCount == 0 && currentWorldColourID < MAX_WORLDCOLOURID &&
        potions->At(0) < Number_of_Droplets_That_Make_up_a_SpecialPotion * 5)
        triggerWorldPopupWithThisID = GameText(kGiftPotionsPopup);
}

void GameManager::CheckDailyPotionsExternal()
{
    LINTRA_FRAME_AT(&GameManager::CheckDailyPotionsExternal, "GameManager.cs", 21);
    const int32_t days = CalculateCalendarDayDifference(lastPlayTime, GameLocalNow());
    GameLog("[CheckDailyLogin] CheckDailyPotionsExternal, daysSinceLastPlay: " + std::to_string(days));
    if (!_qualifiesForDailyPotionsOnReturn)
    {
        checkDailyPotions(days);
        return;
    }
    if (potions->At(0) < Number_of_Droplets_That_Make_up_a_SpecialPotion * 5)
    {
        KestoEngine::GameObject* worldObject = KestoEngine::GameObject::Find(GameText("World Manager"));
        GameLog("[CheckDailyLogin] World Manager: " +
                (worldObject != nullptr ? GameUtf8(worldObject->ToString()) : std::string("null")));
        if (worldObject != nullptr)
        {
            if (WorldManager* world = worldObject->GetComponent<WorldManager>())
            {
                GameLog("[CheckDailyLogin] Trying to open popup immediately.");
                world->openPopUpWithID(GameText(kGiftPotionsPopup));
            }
        }
        else
        {
            GameLog("[CheckDailyLogin] Storing popup to open later..");
            triggerWorldPopupWithThisID = GameText(kGiftPotionsPopup);
        }
    }
    set_qualifiesForDailyPotionsOnReturn(false);
}

void GameManager::CalculateReversiLevel()
{
    LINTRA_FRAME_AT(&GameManager::CalculateReversiLevel, "GameManager.cs", 30);
    const int32_t x = activeTile->At(0);
    const int32_t y = activeTile->At(1);
    if (x >= 0 && y >= 0)
    {
        int32_t& reserved = Cell(reversiReservedLevelTiles, x, y);
        if (reserved != 0)
        {
            reversiLevelToServe = reserved;
        }
        else
        {
            reserved = reversiLevelProgress;
            reversiLevelToServe = reversiLevelProgress;
            if (Cell(world, x, y) < MAX_WORLDCOLOURID)
                ++reversiLevelProgress;
        }
    }
    activateSpecialPotions();
}

IntArray GameManager::getNextReversiLevelIDForTile(int32_t col, int32_t row)
{
    int32_t level = reversiLevelProgress;
    const int32_t reserved = Cell(reversiReservedLevelTiles, col, row);
    if (reserved != 0)
    {
        reversiLevelToServe = reserved;
        level = reserved;
    }
    return Pair(level, reversiLevelProgress > level ? 1 : 0);
}

void GameManager::ClearReversiReservedTile()
{
    const int32_t x = activeTile->At(0);
    const int32_t y = activeTile->At(1);
    if (x >= 0 && y >= 0 && Cell(world, x, y) < MAX_WORLDCOLOURID)
        Cell(reversiReservedLevelTiles, x, y) = 0;
}

int32_t GameManager::GetReversiServedLevel() { return reversiLevelToServe; }
int32_t GameManager::GetreversiLevelToServe() { return reversiLevelToServe; }
int32_t GameManager::GetreversiLevelProgress() { return reversiLevelProgress; }
void GameManager::SetreversiLevelToServe(int32_t n) { reversiLevelToServe = n; }
void GameManager::SetreversiLevelProgress(int32_t n) { reversiLevelProgress = n; }

void GameManager::IncrementLevelProgressFromReversi()
{
    ++reversiLevelProgress;
    ++reversiLevelToServe;
}

// With no tile being played there is no tile to read: a bare tile's state answers.
int32_t GameManager::GetReversiActiveTileState()
{
    const int32_t x = activeTile->At(0);
    const int32_t y = activeTile->At(1);
    if (x < 0 || y < 0 || x >= kWorldSize || y >= kWorldSize)
    {
        GameWarning("[GetReversiActiveTileState] No active tile (" + std::to_string(x) + ", " + std::to_string(y) +
                    "); the state of a bare tile (0) is used");
        return 0;
    }
    return Cell(world, x, y) + 1;
}

IntArray GameManager::converdropletsIntoPotionNumber(int32_t n)
{
    const int32_t perPotion = Number_of_Droplets_That_Make_up_a_SpecialPotion;
    const int32_t whole = n / perPotion;
    const float fraction = static_cast<float>(n) / static_cast<float>(perPotion) - static_cast<float>(whole);
    const float part = std::ceil(fraction * 10.0f / static_cast<float>(perPotion - 1));
    return Pair(whole, static_cast<int32_t>(part));
}

void GameManager::AddLivesPotions()
{
    int32_t& lives = potions->At(0);
    lives += Number_of_Droplets_That_Make_up_a_SpecialPotion;
    if (lives >= 100)
        lives = SPECIAL_POT_MAX;
}

void GameManager::MinusLivesPotions()
{
    int32_t& lives = potions->At(0);
    lives -= Number_of_Droplets_That_Make_up_a_SpecialPotion;
    if (lives < 0)
        lives = 0;
}

int32_t GameManager::ReturnLivesPotion()
{
    return converdropletsIntoPotionNumber(potions->At(0))->At(0);
}

void GameManager::AddReversiSpecialPotions(int32_t ID)
{
    potions->At(ID + 1) += Number_of_Droplets_That_Make_up_a_SpecialPotion;
    reversiSpecialPotions->At(ID) = converdropletsIntoPotionNumber(potions->At(ID + 1))->At(0);
    reversiSpecialPotionsActivated->At(ID) = 1;
}

void GameManager::MinusReversiSpecialPotions(int32_t ID)
{
    int32_t& droplets = potions->At(ID + 1);
    droplets -= Number_of_Droplets_That_Make_up_a_SpecialPotion;
    if (droplets < 0)
        droplets = 0;
    reversiSpecialPotions->At(ID) = converdropletsIntoPotionNumber(droplets)->At(0);
    reversiSpecialPotionsActivated->At(ID) = 1;
}

void GameManager::activateSpecialPotions()
{
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        if (reversiLevelToServe == shouldActivateReversiSpecialPotionsTheseLevels->At(kind) &&
            shouldActivateReversiSpecialPotionsThisTime->At(kind) == 0)
        {
            shouldActivateReversiSpecialPotionsThisTime->At(kind) = 1;
            AddReversiSpecialPotions(kind);
        }
    }
}
} // namespace Game
