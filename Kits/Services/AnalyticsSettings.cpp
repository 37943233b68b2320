#include "Kits/Services/AnalyticsSettings.h"

#include "Kits/Services/ServiceHub.h"

namespace Kits
{
// clang-format off
LINTRA_CLASS(AnalyticsSettings, "KestoKits.dll", "Kits", "AnalyticsSettings", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

lintra::String* AnalyticsSettings::get_baseURL()
{
    return ServiceString(GetServiceSettings().analyticsBaseURL);
}

lintra::String* AnalyticsSettings::get_apiKey()
{
    return ServiceString(GetServiceSettings().analyticsKey);
}

void LinkAnalyticsSettings()
{
}
} // namespace Kits
