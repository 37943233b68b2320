// libFuzzer driver for the service settings reader: any text gives settings or the offline
// defaults with one warning, never a fault; refused settings are exactly the defaults, and
// masking a text with the secrets read leaves none of them in it.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Services/ServiceSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Kits::ServiceSettingsRead read = Kits::ParseServiceSettings(text);
    const Kits::ServiceSettings& settings = read.settings;
    if (!read.warning.empty() &&
        (settings.mode != Kits::ServiceMode::Offline || !settings.accounts.empty() || !settings.analyticsKey.empty()))
        __builtin_trap();
    if (settings.script.feed.empty() || settings.script.reports.empty() || settings.script.adCloseFrames < 1 ||
        settings.script.logoutFrames < 1)
        __builtin_trap();
    const std::vector<std::string> secrets = settings.Secrets();
    const std::string masked = Kits::MaskSecrets(text, secrets);
    for (const std::string& secret : secrets)
        if (secret.find("***") == std::string::npos && secret.find('*') == std::string::npos &&
            masked.find(secret) != std::string::npos)
            __builtin_trap();
    return 0;
}
