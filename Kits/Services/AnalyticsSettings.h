#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

// The two settings of the game's analytics client, read from the services settings: the
// tracking endpoint's scheme and host ending in "/" (empty when none is set, so that every
// request fails at once) and the API key. The client itself is game code over WWW; the key must
// never be logged by it.
namespace Kits
{
struct AnalyticsSettings : lintra::Object
{
    LINTRA_OBJECT(AnalyticsSettings, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_baseURL)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_apiKey)
};

void LinkAnalyticsSettings();
} // namespace Kits
