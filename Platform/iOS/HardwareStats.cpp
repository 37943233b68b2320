#include "Platform/iOS/HardwareStats.h"

#include "Kits/Host/HostSystem.h"
#include "Platform/iOS/HardwareStatsDigest.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/BoolPreference.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

namespace
{
constexpr const char kStatsDoneKey[] = "StatsDone";
constexpr const char kInstallationIDKey[] = "KestoHardwareStatsID";
constexpr const char kStatsPath[] = "/HWStats.cgi";
constexpr int kRuntimePlatformIPhone = 8;
// Put in front of the digest input so that the server can tell its own clients' reports.
constexpr const char kSalt[] = "kesto-hwstats-salt-0000-4631";
static_assert(sizeof(kSalt) - 1 == 28, "the salt of the statistics protocol has 28 characters");

constexpr int kFeatureFlagBits[HardwareStatsGraphics::kFeatureFlagCount] = {12, 13, 8, 9, 10, 14, 15, 16, 17};
constexpr uint32_t kAlwaysSetBits = (1u << 6) | (1u << 7) | (1u << 11);

std::string g_StatsHost;

bool IsReserved(unsigned char byte)
{
    return std::strchr("@&;:<>=?\"'/\\!#%+", byte) != nullptr && byte != '\0';
}

std::string HexOf(const uint8_t* bytes, size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i)
    {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

int PhysicalMemoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int>(static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) /
                            (1024ull * 1024ull));
}
} // namespace

void SetHardwareStatisticsHost(const std::string& host)
{
    g_StatsHost = host;
}

const std::string& GetHardwareStatisticsHost()
{
    return g_StatsHost;
}

std::string EscapeStatsValue(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7e || IsReserved(byte))
            escaped += FormatString("%%%02x", byte);
        else
            escaped += c;
    }
    return escaped;
}

std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    std::string stripped = version;
    stripped.erase(at - 1, driver.size() + 1);
    return stripped;
}

uint32_t HardwareStatsFlags(const HardwareStatsGraphics& graphics, uint32_t buildBits)
{
    uint32_t flags = (buildBits & 0xfu) | kAlwaysSetBits;
    for (int i = 0; i < HardwareStatsGraphics::kFeatureFlagCount; ++i)
    {
        if (graphics.featureFlags[i])
            flags |= 1u << kFeatureFlagBits[i];
    }
    if (graphics.supportsDepthTextures)
        flags |= 1u << 24;
    if (graphics.supportsShadowComparison)
        flags |= 1u << 25;
    return flags;
}

std::string HardwareStatsInstallationID()
{
    std::string id = PlayerPrefs::GetString(kInstallationIDKey);
    if (!id.empty())
        return id;
    uint8_t bytes[16] = {};
    if (!HostRandomBytes(bytes, sizeof(bytes)))
        return std::string();
    id = HexOf(bytes, sizeof(bytes));
    PlayerPrefs::SetString(kInstallationIDKey, id);
    return id;
}

HardwareStatsReport GatherHardwareStatistics(const HardwareStatsGraphics& graphics)
{
    HardwareStatsReport report;
    utsname system{};
    const bool named = uname(&system) == 0;
    report.os = named ? std::string(system.sysname) + " " + system.release : std::string(" ");
    report.cpu = named && system.machine[0] != '\0' ? system.machine : "UNKNOWN";
    report.gfxname = graphics.renderer;
    report.gfxvendor = graphics.vendor;
    report.gfxversion = RemoveDriverFromVersion(graphics.version, graphics.driver);
    report.gfxdriver = graphics.driver;
    report.cpucount = QueryProcessorCount();
    report.ram = PhysicalMemoryMegabytes();
    report.vram = static_cast<int>(graphics.videoMemoryMegabytes);
    report.screen = FormatString("%u x %u", graphics.screenWidth, graphics.screenHeight);
    report.platform = kRuntimePlatformIPhone;
    const BuildSettings* build = GetBuildSettingsIfExists();
    report.flags = HardwareStatsFlags(graphics, build != nullptr && build->isDebugBuild ? 1u : 0u);
    const PlayerSettings* player = GetPlayerSettingsIfExists();
    report.appId = player != nullptr ? player->iPhoneBundleIdentifier : std::string();
    report.uuid = HardwareStatsInstallationID();
    report.model = named ? system.machine : "";
    report.kesto = kWWWEngineVersion;
    report.build = build != nullptr ? build->m_Version : std::string("0.0.0");
    report.hash = HardwareStatsHash(report);
    return report;
}

std::string HardwareStatsHash(const HardwareStatsReport& report)
{
    const std::string input = std::string(kSalt) + report.uuid + report.os + report.cpu + report.gfxname +
                              report.gfxvendor + report.gfxversion;
    return HardwareStatsMD5Hex(input.data(), input.size());
}

std::string HardwareStatsBody(const HardwareStatsReport& report)
{
    std::string body;
    body += "os=" + EscapeStatsValue(report.os);
    body += "&cpu=" + EscapeStatsValue(report.cpu);
    body += "&gfxname=" + EscapeStatsValue(report.gfxname);
    body += "&gfxvendor=" + EscapeStatsValue(report.gfxvendor);
    body += "&gfxversion=" + EscapeStatsValue(report.gfxversion);
    body += "&gfxdriver=" + EscapeStatsValue(report.gfxdriver);
    body += FormatString("&cpucount=%i", report.cpucount);
    body += FormatString("&ram=%i", report.ram);
    body += FormatString("&vram=%i", report.vram);
    body += "&screen=" + EscapeStatsValue(report.screen);
    body += FormatString("&platform=%i", report.platform);
    body += FormatString("&flags=%i", static_cast<int>(report.flags));
    body += "&hash=" + report.hash;
    body += "&appId=" + EscapeStatsValue(report.appId);
    // Reserved characters in the identifier or the model would break the form.
    body += "&uuid=" + EscapeStatsValue(report.uuid);
    body += "&model=" + EscapeStatsValue(report.model);
    body += "&kesto=" + report.kesto;
    // The build version comes from the data files, so it is escaped like the other texts.
    body += "&build=" + EscapeStatsValue(report.build);
    return body;
}

void SendHardwareStatistics(WWW*& requestSlot, const HardwareStatsGraphics& graphics)
{
    const PlayerSettings* player = GetPlayerSettingsIfExists();
    if (!IsInteractiveSession() || player == nullptr || !player->enableHWStatistics ||
        GetBoolPreference(kStatsDoneKey, false) || g_StatsHost.empty() || requestSlot != nullptr)
        return;
    // Set before anything is sent: a report that fails is not tried again.
    SetBoolPreference(kStatsDoneKey, true);

    const std::string body = HardwareStatsBody(GatherHardwareStatistics(graphics));
    const WWWHeaders headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    const std::string url = "http://" + g_StatsHost + kStatsPath;
    requestSlot = CreateWWW(url.c_str(), body.data(), static_cast<int>(body.size()), headers);
}

void ReleaseHardwareStatisticsRequest(WWW*& requestSlot)
{
    if (requestSlot == nullptr)
        return;
    requestSlot->Release();
    requestSlot = nullptr;
}
