#include "Kits/Services/Chartboost.h"

#include "Kits/Services/ServiceHub.h"

#include <set>
#include <string>

namespace Kits
{
AdErrorHandler* Chartboost::didFailToLoadInterstitial = nullptr;
ServiceTextHandler* Chartboost::didDismissInterstitial = nullptr;
ServiceTextHandler* Chartboost::didCloseInterstitial = nullptr;
ServiceTextHandler* Chartboost::didClickInterstitial = nullptr;
ServiceTextHandler* Chartboost::didCacheInterstitial = nullptr;
AdShouldDisplayHandler* Chartboost::shouldDisplayInterstitial = nullptr;
ServiceTextHandler* Chartboost::didDisplayInterstitial = nullptr;
AdErrorHandler* Chartboost::didFailToLoadMoreApps = nullptr;
ServiceTextHandler* Chartboost::didDismissMoreApps = nullptr;
ServiceTextHandler* Chartboost::didCloseMoreApps = nullptr;
ServiceTextHandler* Chartboost::didClickMoreApps = nullptr;
ServiceTextHandler* Chartboost::didCacheMoreApps = nullptr;
AdShouldDisplayHandler* Chartboost::shouldDisplayMoreApps = nullptr;
ServiceTextHandler* Chartboost::didDisplayMoreApps = nullptr;
AdErrorHandler* Chartboost::didFailToRecordClick = nullptr;
AdErrorHandler* Chartboost::didFailToLoadRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didDismissRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didCloseRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didClickRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didCacheRewardedVideo = nullptr;
AdShouldDisplayHandler* Chartboost::shouldDisplayRewardedVideo = nullptr;
AdRewardHandler* Chartboost::didCompleteRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didDisplayRewardedVideo = nullptr;
ServiceTextHandler* Chartboost::didCacheInPlay = nullptr;
AdErrorHandler* Chartboost::didFailToLoadInPlay = nullptr;
ServiceAction* Chartboost::didPauseClickForConfirmation = nullptr;
ServiceAction* Chartboost::didCompleteAppStoreSheetFlow = nullptr;

// clang-format off
LINTRA_CLASS(Chartboost, "KestoKits.dll", "Kits", "Chartboost", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(didFailToLoadInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDismissInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCloseInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didClickInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCacheInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(shouldDisplayInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDisplayInterstitial, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didFailToLoadMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDismissMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCloseMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didClickMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCacheMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(shouldDisplayMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDisplayMoreApps, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didFailToRecordClick, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didFailToLoadRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDismissRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCloseRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didClickRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCacheRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(shouldDisplayRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCompleteRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didDisplayRewardedVideo, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCacheInPlay, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didFailToLoadInPlay, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didPauseClickForConfirmation, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(didCompleteAppStoreSheetFlow, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

namespace
{
// Locations whose advert has been fetched and not yet shown (scripted mode only).
std::set<std::string> s_Cached;

void ForgetAdverts()
{
    s_Cached.clear();
}
} // namespace

void Chartboost::cacheInterstitial(lintra::String* location)
{
    LogServiceCall("Chartboost.cacheInterstitial(" + ServiceText(location) + ")");
    if (!AreServicesScripted())
    {
        DeliverLater(1, [location] {
            lintra::String* error = ServiceString("Internet unavailable: the advertising service is offline here");
            LogServiceCall("Chartboost event didFailToLoadInterstitial(" + ServiceText(location) + ", " + ServiceText(error) + ")");
            if (didFailToLoadInterstitial != nullptr)
                didFailToLoadInterstitial->Invoke(location, error);
        });
        return;
    }
    // The advert is ready only once the fetch has answered.
    DeliverLater(1, [location] {
        s_Cached.insert(ServiceText(location));
        LogServiceCall("Chartboost event didCacheInterstitial(" + ServiceText(location) + ")");
        if (didCacheInterstitial != nullptr)
            didCacheInterstitial->Invoke(location);
    });
}

bool Chartboost::hasInterstitial(lintra::String* location)
{
    const bool ready = AreServicesScripted() && s_Cached.count(ServiceText(location)) != 0;
    LogServiceCall("Chartboost.hasInterstitial(" + ServiceText(location) + ") -> " + (ready ? "true" : "false"));
    return ready;
}

void Chartboost::showInterstitial(lintra::String* location)
{
    LogServiceCall("Chartboost.showInterstitial(" + ServiceText(location) + ")");
    if (!AreServicesScripted() || s_Cached.erase(ServiceText(location)) == 0)
        return;
    const int closeFrames = GetServiceSettings().script.adCloseFrames;
    DeliverLater(1, [location, closeFrames] {
        // The game may refuse the showing; the advert then stays unshown and is dropped.
        const bool allowed = shouldDisplayInterstitial == nullptr || shouldDisplayInterstitial->Invoke(location);
        LogServiceCall("Chartboost event shouldDisplayInterstitial(" + ServiceText(location) + ") -> " +
                       (allowed ? "true" : "false"));
        if (!allowed)
            return;
        LogServiceCall("Chartboost event didDisplayInterstitial(" + ServiceText(location) + ")");
        if (didDisplayInterstitial != nullptr)
            didDisplayInterstitial->Invoke(location);
        DeliverLater(closeFrames, [location] {
            LogServiceCall("Chartboost event didDismissInterstitial(" + ServiceText(location) + ")");
            if (didDismissInterstitial != nullptr)
                didDismissInterstitial->Invoke(location);
            DeliverLater(1, [location] {
                LogServiceCall("Chartboost event didCloseInterstitial(" + ServiceText(location) + ")");
                if (didCloseInterstitial != nullptr)
                    didCloseInterstitial->Invoke(location);
            });
        });
    });
}

void LinkChartboost()
{
    AddServiceResetFunction(&ForgetAdverts);
}
} // namespace Kits
