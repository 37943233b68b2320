#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Services/ServiceDelegates.h"

// The advertising client's stand-in. Offline a fetch fails a frame later for its location, no
// advert is ever ready and a show only logs; scripted, a fetch caches, and a show displays
// (after asking the game through shouldDisplayInterstitial), then dismisses and closes a frame
// apart. Events are delegate fields the game combines its handlers into (AddHandler).
namespace Kits
{
struct Chartboost : lintra::Object
{
    LINTRA_OBJECT(Chartboost, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, cacheInterstitial, lintra::String* location)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, hasInterstitial, lintra::String* location)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, showInterstitial, lintra::String* location)

    static AdErrorHandler* didFailToLoadInterstitial;
    static ServiceTextHandler* didDismissInterstitial;
    static ServiceTextHandler* didCloseInterstitial;
    static ServiceTextHandler* didClickInterstitial;
    static ServiceTextHandler* didCacheInterstitial;
    static AdShouldDisplayHandler* shouldDisplayInterstitial;
    static ServiceTextHandler* didDisplayInterstitial;
    static AdErrorHandler* didFailToLoadMoreApps;
    static ServiceTextHandler* didDismissMoreApps;
    static ServiceTextHandler* didCloseMoreApps;
    static ServiceTextHandler* didClickMoreApps;
    static ServiceTextHandler* didCacheMoreApps;
    static AdShouldDisplayHandler* shouldDisplayMoreApps;
    static ServiceTextHandler* didDisplayMoreApps;
    static AdErrorHandler* didFailToRecordClick;
    static AdErrorHandler* didFailToLoadRewardedVideo;
    static ServiceTextHandler* didDismissRewardedVideo;
    static ServiceTextHandler* didCloseRewardedVideo;
    static ServiceTextHandler* didClickRewardedVideo;
    static ServiceTextHandler* didCacheRewardedVideo;
    static AdShouldDisplayHandler* shouldDisplayRewardedVideo;
    static AdRewardHandler* didCompleteRewardedVideo;
    static ServiceTextHandler* didDisplayRewardedVideo;
    static ServiceTextHandler* didCacheInPlay;
    static AdErrorHandler* didFailToLoadInPlay;
    static ServiceAction* didPauseClickForConfirmation;
    static ServiceAction* didCompleteAppStoreSheetFlow;
};

void LinkChartboost();
} // namespace Kits
