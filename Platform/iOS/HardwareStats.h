#pragma once

#include <cstdint>
#include <string>

class WWW;

// The one-time report of the device's hardware to the engine maker's statistics endpoint:
// a form POSTed once per installation during graphics start-up, whose answer nobody reads.
// Nothing is sent unless an endpoint host has been configured.

// What graphics start-up knows of the device.
struct HardwareStatsGraphics
{
    static constexpr int kFeatureFlagCount = 9;

    std::string renderer;
    std::string vendor;
    std::string version;
    std::string driver;
    float videoMemoryMegabytes = 0.0f;
    // The engine's graphics feature flags in their fixed order.
    bool featureFlags[kFeatureFlagCount] = {};
    bool supportsDepthTextures = false;
    bool supportsShadowComparison = false;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
};

// The report's values before escaping, in the order they are sent.
struct HardwareStatsReport
{
    std::string os;
    std::string cpu;
    std::string gfxname;
    std::string gfxvendor;
    std::string gfxversion;
    std::string gfxdriver;
    int cpucount = 0;
    int ram = 0;
    int vram = 0;
    std::string screen;
    int platform = 0;
    uint32_t flags = 0;
    std::string hash;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string kesto;
    std::string build;
};

// "host" or "host:port" of the endpoint; empty (the default) turns the report off.
void SetHardwareStatisticsHost(const std::string& host);
const std::string& GetHardwareStatisticsHost();

// Builds and posts the report when the run is interactive, the player settings allow it,
// "StatsDone" is not yet "yes" and an endpoint is configured; stores the request in the slot.
void SendHardwareStatistics(WWW*& requestSlot, const HardwareStatsGraphics& graphics);
// Releases the report's request, when there is one, and empties the slot.
void ReleaseHardwareStatisticsRequest(WWW*& requestSlot);

// The pieces of the report, for the report and its tests.
std::string EscapeStatsValue(const std::string& text);
// The version text without the driver text and the character before it, when the driver
// text occurs at position 2 or later.
std::string RemoveDriverFromVersion(const std::string& version, const std::string& driver);
uint32_t HardwareStatsFlags(const HardwareStatsGraphics& graphics, uint32_t buildBits);
HardwareStatsReport GatherHardwareStatistics(const HardwareStatsGraphics& graphics);
// MD5 over the salt and the unescaped uuid, os, cpu and graphics texts.
std::string HardwareStatsHash(const HardwareStatsReport& report);
std::string HardwareStatsBody(const HardwareStatsReport& report);
// A random identifier made on first use and kept in the preferences: it names the
// installation, never the machine.
std::string HardwareStatsInstallationID();
