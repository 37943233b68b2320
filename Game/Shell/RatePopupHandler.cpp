#include "Game/Shell/RatePopupHandler.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/StartManager.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "ScriptingAPI/Application/Application.h"

#include <algorithm>
#include <limits>

namespace Game
{
// clang-format off
LINTRA_CLASS(RatePopupHandler, "Assembly-CSharp.dll", "", "RatePopupHandler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(RateLaterButton, "Assembly-CSharp.dll", "", "RateLaterButton", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(RateNeverButton, "Assembly-CSharp.dll", "", "RateNeverButton", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
std::string FloatText(float value)
{
    return GameUtf8(System::SingleMembers::ToString(value));
}
} // namespace

void RatePopupHandler::Start()
{
    GameManager* game = GameManager::instance;
    CSVReader* table = game != nullptr && game->LOCALISATION_ENABLED ? game->GetComponent<CSVReader>() : nullptr;
    if (table == nullptr)
        return;
    StartManager::TranslateLabel(GameText("RatePopupText"),
                                 table->GetEntryViaToken(GameText("RATEone"), game->LOCALISATION_LANGUAGE));
    StartManager::TranslateButton(GameText("rateLaterButton"),
                                  table->GetEntryViaToken(GameText("RATEtwo"), game->LOCALISATION_LANGUAGE));
}

bool RatePopupHandler::ShouldShowRatePopup()
{
    GameLog("[RatePopup] ShouldShowRatePopup() ?");
    GameManager* game = GameManager::instance;
    if (game == nullptr)
        return false;
    if (game->appRatingSubmitted)
    {
        GameLog("[RatePopup] Yes already selected previously.");
        return false;
    }
    if (game->rateNoThanksSelected)
    {
        GameLog("[RatePopup] No Thanks was selected previously.");
        return false;
    }
    if (game->reversiLevelsWon < ConfigParams::ratePopupLevelCompletionsRequired)
    {
        GameLog("[RatePopup] Not enough levels completed.");
        return false;
    }
    const float minutes = GetMinutesSinceRemindLaterPressed();
    GameLog("[RatePopup] minutesSinceRemindPressed: " + FloatText(minutes));
    if (game->remindMeLaterPressTime <= 0)
        return true;
    return minutes >= static_cast<float>(ConfigParams::ratePopupRemindTimeMinutes);
}

float RatePopupHandler::GetMinutesSinceRemindLaterPressed()
{
    const int32_t pressed = GameManager::instance != nullptr ? GameManager::instance->remindMeLaterPressTime : 0;
    // The difference of two 32-bit counts can pass the 32-bit range: taken in 64 bits.
    const float seconds = static_cast<float>(static_cast<int64_t>(GetDateAsSeconds(GameUtcNow())) - pressed);
    GameLog("GetSecondsSinceRemindLaterPressed, seconds: " + FloatText(seconds) + ", minutes: " +
            FloatText(seconds / 60.0f));
    return seconds / 60.0f;
}

int32_t RatePopupHandler::GetUnixTimestamp()
{
    return GetDateAsSeconds(GameUtcNow());
}

int32_t RatePopupHandler::GetDateAsSeconds(System::DateTime date)
{
    // Counted in 64 bits and held to the stored field's signed 32-bit range, which the count
    // leaves in 2038: a later date reads as the range's end rather than wrapping to the past.
    const int64_t origin = System::DateTime::New(1970, 1, 1, 8, 0, 0).get_Ticks();
    const int64_t seconds = (date.get_Ticks() - origin) / System::TimeSpan::TicksPerSecond;
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void RatePopupHandler::rateNowSelected()
{
    GameLog("[RatePopup] rateNowSelected()");
    if (GameManager::instance == nullptr)
        return;
    GameManager::instance->appRatingSubmitted = true;
    KestoEngine::Application::OpenURL(GameManager::instance->iosAppLink);
}

void RatePopupHandler::rateLaterSelected()
{
    GameLog("[RatePopup] rateLaterSelected()");
    if (GameManager::instance == nullptr)
        return;
    GameManager::instance->remindMeLaterPressTime = GetUnixTimestamp();
    GameLog("[RatePopup] remindMeLaterPressTime: " + std::to_string(GameManager::instance->remindMeLaterPressTime));
}

void RatePopupHandler::rateNeverSelected()
{
    GameLog("[RatePopup] rateNeverSelected()");
    if (GameManager::instance != nullptr)
        GameManager::instance->rateNoThanksSelected = true;
}

void RateLaterButton::click()
{
}

void RateNeverButton::click()
{
}
} // namespace Game
