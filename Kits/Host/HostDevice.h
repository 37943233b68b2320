#pragma once

#include <string>
#include <vector>

// The user-interface idiom of a device, with the platform's values.
enum class HostDeviceIdiom : int
{
    Phone = 0,
    Pad = 1,
};

// The device this program pretends to run on. A desktop has no model identifier or system
// version of its own, so they come from a configurable description; the engine's device
// tables key off these texts.
struct HostDeviceDescription
{
    std::string modelIdentifier = "iPhone7,2";
    std::string systemName = "iPhone OS";
    std::string systemVersion = "8.1";
    HostDeviceIdiom idiom = HostDeviceIdiom::Phone;
    // The main screen in pixels, in portrait, and its scale (pixels per point).
    int screenWidth = 750;
    int screenHeight = 1334;
    float screenScale = 2.0f;
    // UUID text; empty when the device offers no vendor identifier.
    std::string vendorIdentifier;
    // The user's preferred languages, most preferred first ("pt-BR", "en").
    std::vector<std::string> preferredLanguages;
    // The graphics memory in megabytes the device reports in place of the graphics device's
    // estimate; 0 keeps the estimate. Each quality tier of the game is a figure here.
    int graphicsMemoryMB = 0;
};

// The description in force: the one set with SetHostDeviceDescription, else the defaults above
// with a vendor identifier made from the machine's identity and languages from the locale
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
const HostDeviceDescription& HostCurrentDevice();
void SetHostDeviceDescription(const HostDeviceDescription& description);
// Goes back to the default description.
void ResetHostDeviceDescription();

// "WxH" or "WxH@scale" (scale a positive number); false, and the description untouched, for
// anything else or sizes outside 1 to 16384.
bool HostParseScreenDescription(const std::string& text, HostDeviceDescription& description);

// Languages from a locale text as the environment holds it: "pt_BR.UTF-8:en" gives "pt-BR",
// "en"; "C" and "POSIX" name no language.
std::vector<std::string> HostLanguagesFromLocale(const std::string& locale);
