#include "Kits/Services/Services.h"

#include "Kits/Services/AnalyticsSettings.h"
#include "Kits/Services/Chartboost.h"
#include "Kits/Services/ClassificationSettings.h"
#include "Kits/Services/FB.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "Kits/Services/GameThrive.h"
#include "Kits/Services/ServiceHub.h"

namespace Kits
{
void RegisterServices()
{
    LinkServiceDelegates();
    LinkServiceHub();
    LinkChartboost();
    LinkFB();
    LinkGameThrive();
    LinkGameCenterPlugin();
    LinkAnalyticsSettings();
    LinkClassificationSettings();
    SetServiceDeliveryAvailableFunction([] { return true; });
}
} // namespace Kits
