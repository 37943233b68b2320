#include "Kits/Services/ClassificationSettings.h"

#include "Kits/Services/ServiceHub.h"

namespace Kits
{
// clang-format off
LINTRA_CLASS(ClassificationSettings, "KestoKits.dll", "Kits", "ClassificationSettings", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

lintra::String* ClassificationSettings::get_liveBaseURL()
{
    return ServiceString(GetServiceSettings().classification.liveBaseURL);
}

lintra::String* ClassificationSettings::get_devBaseURL()
{
    return ServiceString(GetServiceSettings().classification.devBaseURL);
}

lintra::String* ClassificationSettings::get_hostDataURL()
{
    return ServiceString(GetServiceSettings().classification.hostDataURL);
}

lintra::String* ClassificationSettings::get_testURL()
{
    return ServiceString(GetServiceSettings().classification.testURL);
}

lintra::String* ClassificationSettings::get_probeURL()
{
    return ServiceString(GetServiceSettings().classification.probeURL);
}

lintra::String* ClassificationSettings::get_emailDomain()
{
    return ServiceString(GetServiceSettings().classification.emailDomain);
}

lintra::String* ClassificationSettings::get_password()
{
    return ServiceString(GetServiceSettings().classification.password);
}

int32_t ClassificationSettings::get_requestTimeoutSeconds()
{
    return GetServiceSettings().classification.requestTimeoutSeconds;
}

lintra::String* ClassificationSettings::MaskSecrets(lintra::String* text)
{
    if (text == nullptr)
        return nullptr;
    return ServiceString(Kits::MaskSecrets(ServiceText(text), GetServiceSettings().Secrets()));
}

void LinkClassificationSettings()
{
}
} // namespace Kits
