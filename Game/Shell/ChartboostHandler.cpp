#include "Game/Shell/ChartboostHandler.h"

#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraNumberFormat.h"
#include "Kits/Services/Chartboost.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(ChartboostHandler, "Assembly-CSharp.dll", "", "ChartboostHandler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(secondsUntilCacheInterstitial, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(secondsUntilDisplayInterstitial, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(ticksSinceTimeCheck, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(cacheLoadAttempts, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(cachingStarted, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(interstitialLoaded, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(timerStartTime, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

ChartboostHandler* ChartboostHandler::instance = nullptr;
int32_t ChartboostHandler::secondsUntilCacheInterstitial = 0;
int32_t ChartboostHandler::secondsUntilDisplayInterstitial = 0;
int32_t ChartboostHandler::ticksSinceTimeCheck = 0;
int32_t ChartboostHandler::cacheLoadAttempts = 0;
bool ChartboostHandler::cachingStarted = false;
bool ChartboostHandler::interstitialLoaded = false;
float ChartboostHandler::timerStartTime = 0.0f;

namespace
{
std::string Text(lintra::String* text)
{
    return GameUtf8(text);
}

// The class library's default text of a float.
std::string FloatText(float value)
{
    return lintra::FormatReal(value, "", true);
}

lintra::String* Location()
{
    return GameText(ChartboostHandler::kLocation);
}

// Events about another location than the game's are only logged.
bool IsOurLocation(lintra::String* location)
{
    return GameUtf8(location) == ChartboostHandler::kLocation;
}

template <class D, auto Method>
void Hook(D*& event, ChartboostHandler* self, bool add)
{
    D* handler = System::NewDelegate<D, Method>(self);
    if (add)
        Kits::AddHandler(event, handler);
    else
        Kits::RemoveHandler(event, handler);
}
} // namespace

void ChartboostHandler::ResetPacingState()
{
    instance = nullptr;
    secondsUntilCacheInterstitial = 0;
    secondsUntilDisplayInterstitial = 0;
    ticksSinceTimeCheck = 0;
    cacheLoadAttempts = 0;
    cachingStarted = false;
    interstitialLoaded = false;
    timerStartTime = 0.0f;
}

void ChartboostHandler::Awake()
{
    if (instance != nullptr && instance != this)
    {
        KestoEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    KestoEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void ChartboostHandler::Start()
{
}

void ChartboostHandler::OnGUI()
{
}

void ChartboostHandler::OnEnable()
{
    Subscribe(true);
}

void ChartboostHandler::OnDisable()
{
    Subscribe(false);
}

void ChartboostHandler::Subscribe(bool add)
{
    using C = Kits::Chartboost;
    using Self = ChartboostHandler;
    Hook<Kits::AdErrorHandler, &Self::didFailToLoadInterstitial>(C::didFailToLoadInterstitial, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDismissInterstitial>(C::didDismissInterstitial, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCloseInterstitial>(C::didCloseInterstitial, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didClickInterstitial>(C::didClickInterstitial, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCacheInterstitial>(C::didCacheInterstitial, this, add);
    Hook<Kits::AdShouldDisplayHandler, &Self::shouldDisplayInterstitial>(C::shouldDisplayInterstitial, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDisplayInterstitial>(C::didDisplayInterstitial, this, add);
    Hook<Kits::AdErrorHandler, &Self::didFailToLoadMoreApps>(C::didFailToLoadMoreApps, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDismissMoreApps>(C::didDismissMoreApps, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCloseMoreApps>(C::didCloseMoreApps, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didClickMoreApps>(C::didClickMoreApps, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCacheMoreApps>(C::didCacheMoreApps, this, add);
    Hook<Kits::AdShouldDisplayHandler, &Self::shouldDisplayMoreApps>(C::shouldDisplayMoreApps, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDisplayMoreApps>(C::didDisplayMoreApps, this, add);
    Hook<Kits::AdErrorHandler, &Self::didFailToRecordClick>(C::didFailToRecordClick, this, add);
    Hook<Kits::AdErrorHandler, &Self::didFailToLoadRewardedVideo>(C::didFailToLoadRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDismissRewardedVideo>(C::didDismissRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCloseRewardedVideo>(C::didCloseRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didClickRewardedVideo>(C::didClickRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCacheRewardedVideo>(C::didCacheRewardedVideo, this, add);
    Hook<Kits::AdShouldDisplayHandler, &Self::shouldDisplayRewardedVideo>(C::shouldDisplayRewardedVideo, this, add);
    Hook<Kits::AdRewardHandler, &Self::didCompleteRewardedVideo>(C::didCompleteRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didDisplayRewardedVideo>(C::didDisplayRewardedVideo, this, add);
    Hook<Kits::ServiceTextHandler, &Self::didCacheInPlay>(C::didCacheInPlay, this, add);
    Hook<Kits::AdErrorHandler, &Self::didFailToLoadInPlay>(C::didFailToLoadInPlay, this, add);
    Hook<Kits::ServiceAction, &Self::didPauseClickForConfirmation>(C::didPauseClickForConfirmation, this, add);
    Hook<Kits::ServiceAction, &Self::didCompleteAppStoreSheetFlow>(C::didCompleteAppStoreSheetFlow, this, add);
}

void ChartboostHandler::Update()
{
    if (++ticksSinceTimeCheck < kTicksPerTimeCheck)
        return;
    ticksSinceTimeCheck = 0;
    if (!cachingStarted && !interstitialLoaded && GetTimeSinceStart() > secondsUntilCacheInterstitial)
        TryCacheInterstitial();
}

void ChartboostHandler::Configure(int32_t firstAdCacheTimeSeconds, int32_t firstAdDisplayTimeSeconds)
{
    secondsUntilCacheInterstitial = firstAdCacheTimeSeconds;
    secondsUntilDisplayInterstitial = firstAdDisplayTimeSeconds;
    ResetForNewDelayedInterstitial();
}

void ChartboostHandler::ResetForNewDelayedInterstitial()
{
    adClosedHandler = nullptr;
    cachingStarted = false;
    cacheLoadAttempts = 0;
    interstitialLoaded = false;
    timerStartTime = KestoEngine::Time::get_time();
    GameLog("[Chartboost] Resetting for new delayed interstitial. Time now: " + FloatText(timerStartTime));
}

void ChartboostHandler::ResetTimingToDefaults()
{
    secondsUntilCacheInterstitial = DEFAULT_SECONDS_UNTIL_CACHE_INTERSTITIAL;
    secondsUntilDisplayInterstitial = DEFAULT_SECONDS_UNTIL_DISPLAY_INTERSTITIAL;
}

float ChartboostHandler::GetTimeSinceStart()
{
    return KestoEngine::Time::get_time() - timerStartTime;
}

void ChartboostHandler::TryCacheInterstitial()
{
    if (CelManager::instance != nullptr && !CelManager::instance->connectedAtLastConnectivityCheck)
        return;
    if (interstitialLoaded)
    {
        GameLog("[Chartboost] TryCacheInterstitial returning - ad already loaded this time round.");
        return;
    }
    GameLog("[Chartboost] TryCacheInterstitial.");
    ++cacheLoadAttempts;
    cachingStarted = true;
    Kits::Chartboost::cacheInterstitial(Location());
}

bool ChartboostHandler::TryShowInterstitial(AdClosedHandler* closedHandler)
{
    if (!(GetTimeSinceStart() > secondsUntilDisplayInterstitial))
    {
        GameLog("[Chartboost] Shouldn't show interstitial - not enough time passed.");
        return false;
    }
    if (!interstitialLoaded)
    {
        GameLog("[Chartboost] Can't show interstitial - not yet loaded.");
        return false;
    }
    if (!Kits::Chartboost::hasInterstitial(Location()))
    {
        GameLog("[Chartboost] Can't show interstitial - hasInterstitial returned false.");
        return false;
    }
    adClosedHandler = closedHandler;
    ShowInterstitial();
    return true;
}

void ChartboostHandler::ShowInterstitial()
{
    GameLog("[Chartboost] Showing interstitial.");
    Kits::Chartboost::showInterstitial(Location());
}

void ChartboostHandler::InterstitialClosed()
{
    AdClosedHandler* handler = adClosedHandler;
    ResetTimingToDefaults();
    ResetForNewDelayedInterstitial();
    if (handler == nullptr)
    {
        GameLog("[ChartBoost] Interstitial closed (No adClosedHandler).");
        return;
    }
    // The field was cleared by the reset, so the line names no handler.
    GameLog("[ChartBoost] Interstitial closed. adClosedHandler: ");
    handler->Invoke();
    adClosedHandler = nullptr;
}

void ChartboostHandler::didFailToLoadInterstitial(lintra::String* location, lintra::String* error)
{
    GameLog("[Chartboost] didFailToLoadInterstitial: " + Text(error) + " at location " + Text(location));
    if (!IsOurLocation(location))
        return;
    GameLog("[Chartboost] Interstitial failed to load.");
    if (cacheLoadAttempts < kMaxCacheLoadAttempts)
        TryCacheInterstitial();
}

void ChartboostHandler::didDismissInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] didDismissInterstitial: " + Text(location));
    if (IsOurLocation(location))
        InterstitialClosed();
}

void ChartboostHandler::didCloseInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] didCloseInterstitial: " + Text(location));
    if (IsOurLocation(location))
        InterstitialClosed();
}

void ChartboostHandler::didClickInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] didClickInterstitial: " + Text(location));
}

void ChartboostHandler::didCacheInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] didCacheInterstitial: " + Text(location));
    if (IsOurLocation(location))
        interstitialLoaded = true;
}

bool ChartboostHandler::shouldDisplayInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] shouldDisplayInterstitial: " + Text(location));
    return true;
}

void ChartboostHandler::didDisplayInterstitial(lintra::String* location)
{
    GameLog("[Chartboost] didDisplayInterstitial: " + Text(location));
}

void ChartboostHandler::didFailToLoadMoreApps(lintra::String* location, lintra::String* error)
{
    GameLog("didFailToLoadMoreApps: " + Text(error) + " at location: " + Text(location));
}

void ChartboostHandler::didDismissMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] didDismissMoreApps at location: " + Text(location));
}

void ChartboostHandler::didCloseMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] didCloseMoreApps at location: " + Text(location));
}

void ChartboostHandler::didClickMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] didClickMoreApps at location: " + Text(location));
}

void ChartboostHandler::didCacheMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] didCacheMoreApps at location: " + Text(location));
}

bool ChartboostHandler::shouldDisplayMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] shouldDisplayMoreApps at location: " + Text(location));
    return true;
}

void ChartboostHandler::didDisplayMoreApps(lintra::String* location)
{
    GameLog("[Chartboost] didDisplayMoreApps: " + Text(location));
}

void ChartboostHandler::didFailToRecordClick(lintra::String* location, lintra::String* error)
{
    GameLog("[Chartboost] didFailToRecordClick: " + Text(error) + " at location: " + Text(location));
}

void ChartboostHandler::didFailToLoadRewardedVideo(lintra::String* location, lintra::String* error)
{
    GameLog("[Chartboost] didFailToLoadRewardedVideo: " + Text(error) + " at location " + Text(location));
}

void ChartboostHandler::didDismissRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] didDismissRewardedVideo: " + Text(location));
}

void ChartboostHandler::didCloseRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] didCloseRewardedVideo: " + Text(location));
}

void ChartboostHandler::didClickRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] didClickRewardedVideo: " + Text(location));
}

void ChartboostHandler::didCacheRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] didCacheRewardedVideo: " + Text(location));
}

bool ChartboostHandler::shouldDisplayRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] shouldDisplayRewardedVideo: " + Text(location));
    return true;
}

void ChartboostHandler::didCompleteRewardedVideo(lintra::String* location, int32_t reward)
{
    GameLog("[Chartboost] didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + Text(location));
}

void ChartboostHandler::didDisplayRewardedVideo(lintra::String* location)
{
    GameLog("[Chartboost] didDisplayRewardedVideo: " + Text(location));
}

void ChartboostHandler::didCacheInPlay(lintra::String* location)
{
    GameLog("[Chartboost] didCacheInPlay called: " + Text(location));
}

void ChartboostHandler::didFailToLoadInPlay(lintra::String* location, lintra::String* error)
{
    GameLog("[Chartboost] didFailToLoadInPlay: " + Text(error) + " at location: " + Text(location));
}

void ChartboostHandler::didPauseClickForConfirmation()
{
    GameLog("[Chartboost] didPauseClickForConfirmation called");
}

void ChartboostHandler::didCompleteAppStoreSheetFlow()
{
    GameLog("didCompleteAppStoreSheetFlow");
}
} // namespace Game
