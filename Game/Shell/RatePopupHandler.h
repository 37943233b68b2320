#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// On the rate-the-game popup: the rule that decides whether the start screen asks (enough Reversi
// wins, no earlier rating or refusal, the reminder's wait over) and the popup's three answers,
// kept in the game state. Times are whole seconds from 1970-01-01 08:00:00 UTC in a signed 32-bit
// field of the save.
namespace Game
{
struct RatePopupHandler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RatePopupHandler, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, ShouldShowRatePopup)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, float, GetMinutesSinceRemindLaterPressed)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, GetUnixTimestamp)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, GetDateAsSeconds, System::DateTime date)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, rateNowSelected)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, rateLaterSelected)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, rateNeverSelected)
};

// The rate popup's remind-later and no-thanks buttons: their answers go through the buttons'
// bindings to RatePopupHandler; a press of their own does nothing.
struct RateLaterButton : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RateLaterButton, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, click)
};

struct RateNeverButton : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RateNeverButton, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, click)
};
} // namespace Game
