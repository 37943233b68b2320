#include "Platform/iOS/iPhoneInfo.h"

#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
struct LanguageRow
{
    const char* code;
    int32_t value;
};

constexpr std::array<LanguageRow, 44> kLanguages = {{
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
}};

// Density of each generation the table knows.
float DensityOfGeneration(int32_t generation)
{
    switch (static_cast<DeviceGeneration>(generation))
    {
    case DeviceGeneration::iPhone3GS:
    case DeviceGeneration::iPodTouch1Gen:
    case DeviceGeneration::iPodTouch2Gen:
    case DeviceGeneration::iPodTouch3Gen:
    case DeviceGeneration::iPadMini1Gen:
        return 163.0f;
    case DeviceGeneration::iPad1Gen:
    case DeviceGeneration::iPad2Gen:
        return 132.0f;
    case DeviceGeneration::iPad3Gen:
    case DeviceGeneration::iPad4Gen:
    case DeviceGeneration::iPadAir1:
    case DeviceGeneration::iPadAir2:
    case DeviceGeneration::iPadUnknown:
        return 264.0f;
    case DeviceGeneration::iPhone6Plus:
        return 401.0f;
    case DeviceGeneration::iPhone4:
    case DeviceGeneration::iPodTouch4Gen:
    case DeviceGeneration::iPhone4S:
    case DeviceGeneration::iPhone5:
    case DeviceGeneration::iPodTouch5Gen:
    case DeviceGeneration::iPhone5C:
    case DeviceGeneration::iPhone5S:
    case DeviceGeneration::iPadMini2Gen:
    case DeviceGeneration::iPhone6:
    case DeviceGeneration::iPadMini3Gen:
    case DeviceGeneration::iPhoneUnknown:
    case DeviceGeneration::iPodTouchUnknown:
        return 326.0f;
    default:
        return -1.0f;
    }
}

int32_t GenerationOfModel(std::string_view m)
{
    using G = DeviceGeneration;
    auto starts = [&m](std::string_view prefix) { return m.substr(0, prefix.size()) == prefix; };
    // The decimal value after the comma, as atoi reads it.
    auto number = [&m](std::string_view prefix) { return std::atoi(std::string(m.substr(prefix.size())).c_str()); };
    G g = G::Unknown;
    if (m == "iPhone2,1")
        g = G::iPhone3GS;
    else if (starts("iPhone3,"))
        g = G::iPhone4;
    else if (starts("iPhone4,"))
        g = G::iPhone4S;
    else if (starts("iPhone5,"))
        g = number("iPhone5,") < 3 ? G::iPhone5 : G::iPhone5C;
    else if (starts("iPhone6,"))
        g = G::iPhone5S;
    else if (starts("iPhone7,2"))
        g = G::iPhone6;
    else if (starts("iPhone7,1"))
        g = G::iPhone6Plus;
    else if (m == "iPod1,1")
        g = G::iPodTouch1Gen;
    else if (m == "iPod2,1")
        g = G::iPodTouch2Gen;
    else if (m == "iPod3,1")
        g = G::iPodTouch3Gen;
    else if (m == "iPod4,1")
        g = G::iPodTouch4Gen;
    else if (starts("iPod5,"))
        g = G::iPodTouch5Gen;
    else if (m == "iPad1,1")
        g = G::iPad1Gen;
    else if (starts("iPad2,"))
        g = number("iPad2,") < 5 ? G::iPad2Gen : G::iPadMini1Gen;
    else if (starts("iPad3,"))
        g = number("iPad3,") < 4 ? G::iPad3Gen : G::iPad4Gen;
    else if (starts("iPad4,"))
    {
        const int n = number("iPad4,");
        g = n < 4 ? G::iPadAir1 : (n < 7 ? G::iPadMini2Gen : G::iPadMini3Gen);
    }
    else if (starts("iPad5,") && number("iPad5,") >= 3)
        g = G::iPadAir2;
    else if (starts("iPhone"))
        g = G::iPhoneUnknown;
    else if (starts("iPad"))
        g = G::iPadUnknown;
    else if (starts("iPod"))
        g = G::iPodTouchUnknown;
    return static_cast<int32_t>(g);
}

// Process-wide caches; filled on first use on the main thread.
struct DeviceInfoCache
{
    std::optional<std::string> vendorIdentifier;
    bool vendorLookedUp = false;
    std::optional<std::string> systemName;
    std::optional<std::string> systemVersion;
    std::optional<std::string> modelIdentifier;
    int32_t generation = 0;
    float dpi = -1.0f;
    int32_t language = -1;
    std::optional<std::string> launchStoryboardName;
    bool launchStoryboardLookedUp = false;
};

DeviceInfoCache g_Cache;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

DeviceModelFacts LookUpDeviceModel(const char* modelIdentifier)
{
    DeviceModelFacts facts;
    if (modelIdentifier == nullptr)
        return facts;
    facts.generation = GenerationOfModel(modelIdentifier);
    facts.dpi = DensityOfGeneration(facts.generation);
    return facts;
}

void ComputeTargetResolution(int targetResolution, int32_t generation, int screenWidth, int screenHeight, int& width,
                             int& height)
{
    const auto g = static_cast<DeviceGeneration>(generation);
    float scale = 1.0f;
    switch (targetResolution)
    {
    case 3:
        scale = g == DeviceGeneration::iPhone4 ? 0.6f : (g == DeviceGeneration::iPad1Gen ? 0.5f : 0.75f);
        break;
    case 4:
        scale = g == DeviceGeneration::iPhone4 ? 0.8f : (g == DeviceGeneration::iPad1Gen ? 0.75f : 1.0f);
        break;
    case 5:
        width = 320;
        height = 480;
        return;
    case 6:
        width = 640;
        height = 960;
        return;
    case 7:
        width = 768;
        height = 1024;
        return;
    default:
        break;
    }
    width = static_cast<int>(scale * static_cast<float>(screenWidth));
    height = static_cast<int>(scale * static_cast<float>(screenHeight));
}

int32_t SystemLanguageForCode(const std::string& language)
{
    if (language.size() < 2)
        return kSystemLanguageUnknown;
    const std::string_view code(language.data(), 2);
    for (const LanguageRow& row : kLanguages)
    {
        if (code == row.code)
            return row.value;
    }
    return kSystemLanguageUnknown;
}

int CompareSystemVersions(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            // Numeric runs compare by value: skip leading zeros, then the longer run is larger.
            while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1]))
                ++i;
            while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1]))
                ++j;
            size_t endA = i;
            size_t endB = j;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            const int digits = a.compare(i, endA - i, b, j, endB - j);
            if (digits != 0)
                return digits < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool IsVersionInRange(const std::string& version, const std::string& minimum, const std::string& maximum)
{
    return CompareSystemVersions(version, minimum) >= 0 && CompareSystemVersions(version, maximum) < 0;
}

const char* GetVendorIdentifier()
{
    if (!g_Cache.vendorLookedUp)
    {
        g_Cache.vendorLookedUp = true;
        const std::string& identifier = HostCurrentDevice().vendorIdentifier;
        if (!identifier.empty())
            g_Cache.vendorIdentifier = identifier;
    }
    return g_Cache.vendorIdentifier ? g_Cache.vendorIdentifier->c_str() : nullptr;
}

const char* GetDeviceUniqueIdentifier()
{
    return GetVendorIdentifier();
}

const char* GetSystemName()
{
    if (!g_Cache.systemName)
        g_Cache.systemName = HostCurrentDevice().systemName;
    return g_Cache.systemName->c_str();
}

const char* GetSystemVersion()
{
    if (!g_Cache.systemVersion)
        g_Cache.systemVersion = HostCurrentDevice().systemVersion;
    return g_Cache.systemVersion->c_str();
}

const char* GetDeviceModelIdentifier()
{
    if (!g_Cache.modelIdentifier)
        g_Cache.modelIdentifier = HostCurrentDevice().modelIdentifier;
    return g_Cache.modelIdentifier->c_str();
}

int32_t GetDeviceGeneration()
{
    // An unknown model is asked again, as the device may be described later.
    if (g_Cache.generation == 0)
        g_Cache.generation = LookUpDeviceModel(GetDeviceModelIdentifier()).generation;
    return g_Cache.generation;
}

float GetScreenDPI()
{
    if (g_Cache.dpi >= 0.0f)
        return g_Cache.dpi;
    const float dpi = DensityOfGeneration(GetDeviceGeneration());
    if (dpi >= 0.0f)
        g_Cache.dpi = dpi;
    return g_Cache.dpi;
}

int32_t GetDescribedGraphicsMemoryMB()
{
    return HostCurrentDevice().graphicsMemoryMB;
}

void QueryTargetResolution(int targetResolution, int& width, int& height)
{
    const HostDeviceDescription& device = HostCurrentDevice();
    ComputeTargetResolution(targetResolution, GetDeviceGeneration(), device.screenWidth, device.screenHeight, width, height);
}

const char* GetDeviceModel()
{
    return GetDeviceModelIdentifier();
}

const char* GetDeviceUniqueID()
{
    return GetDeviceUniqueIdentifier();
}

const char* GetOSName()
{
    return GetSystemName();
}

const char* GetOSVersion()
{
    return GetSystemVersion();
}

std::string GetOperatingSystem()
{
    return std::string(GetSystemName()) + " " + GetSystemVersion();
}

std::string GetProcessorType()
{
    utsname names;
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return "UNKNOWN";
    return names.machine;
}

int32_t GetSystemLanguage()
{
    if (g_Cache.language >= 0)
        return g_Cache.language;
    g_Cache.language = kSystemLanguageUnknown;
    const std::vector<std::string>& languages = HostCurrentDevice().preferredLanguages;
    if (!languages.empty())
        g_Cache.language = SystemLanguageForCode(languages.front());
    return g_Cache.language;
}

bool IsOSVersionInRange(const char* minimum, const char* maximum)
{
    if (minimum == nullptr || maximum == nullptr)
        return false;
    return IsVersionInRange(GetSystemVersion(), minimum, maximum);
}

NetworkReachability GetInternetReachability()
{
    // A desktop has no carrier network: any interface that is up and not the loopback, with
    // an internet address, counts as the local-area network.
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return NetworkReachability::NotReachable;
    NetworkReachability result = NetworkReachability::NotReachable;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)
        {
            result = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(interfaces);
    return result;
}

const char* GetLaunchStoryboardName()
{
    if (!g_Cache.launchStoryboardLookedUp)
    {
        g_Cache.launchStoryboardLookedUp = true;
        const HostPropertyListValue* value = HostMainBundle().GetInfoValue("UILaunchStoryboardName");
        if (value != nullptr && value->kind == HostPropertyListValue::Kind::String)
            g_Cache.launchStoryboardName = value->text;
    }
    return g_Cache.launchStoryboardName ? g_Cache.launchStoryboardName->c_str() : nullptr;
}

void ForgetDeviceInfoCaches()
{
    g_Cache = DeviceInfoCache();
}
