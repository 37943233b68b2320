#pragma once

#include "Game/Shell/AdClosedHandler.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The game's glue to the advertising client: when an interstitial advert is fetched and when
// one may be shown, paced by two waits from the start of a timer period (the tuning file's for
// the first period, 1140 and 1200 seconds after each advert closes), and the loading scene told
// through its handler when the advert closes. The pacing state is one set per run.
namespace Game
{
struct ChartboostHandler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ChartboostHandler, KestoEngine::MonoBehaviour)

    static constexpr int32_t DEFAULT_SECONDS_UNTIL_CACHE_INTERSTITIAL = 1140;
    static constexpr int32_t DEFAULT_SECONDS_UNTIL_DISPLAY_INTERSTITIAL = 1200;
    // Frames between two pacing checks.
    static constexpr int32_t kTicksPerTimeCheck = 61;
    static constexpr int32_t kMaxCacheLoadAttempts = 3;
    static constexpr const char* kLocation = "Default";

    static ChartboostHandler* instance;
    static int32_t secondsUntilCacheInterstitial;
    static int32_t secondsUntilDisplayInterstitial;
    static int32_t ticksSinceTimeCheck;
    static int32_t cacheLoadAttempts;
    static bool cachingStarted;
    static bool interstitialLoaded;
    static float timerStartTime;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, AdClosedHandler*, adClosedHandler)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnEnable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDisable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Configure, int32_t firstAdCacheTimeSeconds,
                          int32_t firstAdDisplayTimeSeconds)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetForNewDelayedInterstitial)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetTimingToDefaults)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, GetTimeSinceStart)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, TryCacheInterstitial)
    // True when the advert is being shown; the handler then runs when it closes.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, TryShowInterstitial, AdClosedHandler* closedHandler)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowInterstitial)

    // The advertising client's events.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didFailToLoadInterstitial, lintra::String* location,
                          lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDismissInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCloseInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didClickInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCacheInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, bool, shouldDisplayInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDisplayInterstitial, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didFailToLoadMoreApps, lintra::String* location,
                          lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDismissMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCloseMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didClickMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCacheMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, bool, shouldDisplayMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDisplayMoreApps, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didFailToRecordClick, lintra::String* location,
                          lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didFailToLoadRewardedVideo, lintra::String* location,
                          lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDismissRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCloseRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didClickRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCacheRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, bool, shouldDisplayRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCompleteRewardedVideo, lintra::String* location,
                          int32_t reward)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didDisplayRewardedVideo, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCacheInPlay, lintra::String* location)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didFailToLoadInPlay, lintra::String* location,
                          lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didPauseClickForConfirmation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, didCompleteAppStoreSheetFlow)

    // Back to the state of a fresh run (tests start each case from it).
    static void ResetPacingState();

private:
    void InterstitialClosed();
    // Adds (subscribe) or removes every handler of the client's events.
    void Subscribe(bool add);
};
} // namespace Game
