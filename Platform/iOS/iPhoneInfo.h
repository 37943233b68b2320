#pragma once

#include <cstdint>
#include <string>

// Device and system facts for the engine: model and generation, screen density, rendering
// resolution choices, system name and version, language and reachability. The host's device
// description (Kits/Host/HostDevice.h) stands in for the device's own answers. Every fact is
// computed on first use and kept for the rest of the run.

// The engine's device-generation codes.
enum class DeviceGeneration : int32_t
{
    Unknown = 0,
    iPhone3GS = 3,
    iPodTouch1Gen = 4,
    iPodTouch2Gen = 5,
    iPodTouch3Gen = 6,
    iPad1Gen = 7,
    iPhone4 = 8,
    iPodTouch4Gen = 9,
    iPad2Gen = 10,
    iPhone4S = 11,
    iPad3Gen = 12,
    iPhone5 = 13,
    iPodTouch5Gen = 14,
    iPadMini1Gen = 15,
    iPad4Gen = 16,
    iPhone5C = 17,
    iPhone5S = 18,
    iPadAir1 = 19,
    iPadMini2Gen = 20,
    iPhone6 = 21,
    iPhone6Plus = 22,
    iPadMini3Gen = 23,
    iPadAir2 = 24,
    iPhoneUnknown = 10001,
    iPadUnknown = 10002,
    iPodTouchUnknown = 10003,
};

// The application's languages, as the scripting API numbers them.
constexpr int32_t kSystemLanguageUnknown = 40;

// What a model identifier tells: its generation and screen density (-1 when unknown).
struct DeviceModelFacts
{
    int32_t generation = 0;
    float dpi = -1.0f;
};

// The first matching rule of the device table; unknown identifiers (and null) give
// generation 0 and density -1.
DeviceModelFacts LookUpDeviceModel(const char* modelIdentifier);

// The rendering resolution the player setting targetResolution asks for on a screen of
// screenWidth x screenHeight pixels of the given generation.
void ComputeTargetResolution(int targetResolution, int32_t generation, int screenWidth, int screenHeight, int& width,
                             int& height);

// The language value of a language text ("pt-BR", "hr"): its first two characters looked up
// in the language table; kSystemLanguageUnknown when they match no row.
int32_t SystemLanguageForCode(const std::string& language);

// Compares version texts with numeric runs compared as numbers ("4.10" after "4.9"); a text
// that is a prefix of the other comes first. Negative, zero or positive.
int CompareSystemVersions(const std::string& a, const std::string& b);
// version >= minimum and version < maximum.
bool IsVersionInRange(const std::string& version, const std::string& minimum, const std::string& maximum);

// The shell's device queries.
const char* GetDeviceUniqueIdentifier();
// The vendor identifier as UUID text; null when the device offers none.
const char* GetVendorIdentifier();
const char* GetSystemName();
const char* GetSystemVersion();
const char* GetDeviceModelIdentifier();
int32_t GetDeviceGeneration();
float GetScreenDPI();
// The device description's graphics memory in megabytes; 0 when it leaves the figure to the
// graphics device.
int32_t GetDescribedGraphicsMemoryMB();
// The resolution for the player setting targetResolution on the main screen (in its
// portrait pixel size).
void QueryTargetResolution(int targetResolution, int& width, int& height);

// The engine's names for them.
const char* GetDeviceModel();
const char* GetDeviceUniqueID();
const char* GetOSName();
const char* GetOSVersion();
// "<system name> <system version>".
std::string GetOperatingSystem();
// The machine's architecture name; "UNKNOWN" when the system does not tell.
std::string GetProcessorType();
// The language of the user's first preferred language; kSystemLanguageUnknown without one.
int32_t GetSystemLanguage();
bool IsOSVersionInRange(const char* minimum, const char* maximum);

// Application.internetReachability: 0 not reachable, 1 over the carrier's data network,
// 2 over a local-area network.
enum class NetworkReachability : int
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
NetworkReachability GetInternetReachability();

// The bundle's "UILaunchStoryboardName", read once; null when absent.
const char* GetLaunchStoryboardName();

// Drops every cached fact, for a run that changes the device description (tests, a player
// started for another device) after the facts were first asked for.
void ForgetDeviceInfoCaches();
