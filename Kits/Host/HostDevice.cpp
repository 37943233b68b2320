#include "Kits/Host/HostDevice.h"

#include "Kits/Host/HostSystem.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

namespace
{
std::mutex g_DeviceMutex;
std::unique_ptr<HostDeviceDescription> g_Device;

std::string FormatUuid(const unsigned char bytes[16])
{
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The same machine gives the same identifier on every run, as a vendor identifier does; a
// machine without an identity gets a fresh one per run.
std::string MachineVendorIdentifier()
{
    unsigned char bytes[16] = {};
    bool haveIdentity = false;
    if (FILE* file = std::fopen("/etc/machine-id", "rb"))
    {
        char text[33] = {};
        if (std::fread(text, 1, 32, file) == 32)
        {
            haveIdentity = true;
            for (int i = 0; i < 16 && haveIdentity; ++i)
            {
                const int high = HexValue(text[2 * i]);
                const int low = HexValue(text[2 * i + 1]);
                haveIdentity = high >= 0 && low >= 0;
                bytes[i] = static_cast<unsigned char>(high * 16 + low);
            }
        }
        std::fclose(file);
    }
    if (!haveIdentity && !HostRandomBytes(bytes, sizeof(bytes)))
        return std::string();
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    return FormatUuid(bytes);
}

std::vector<std::string> EnvironmentLanguages()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        std::vector<std::string> languages = HostLanguagesFromLocale(value);
        if (!languages.empty())
            return languages;
    }
    return {};
}

HostDeviceDescription MakeDefaultDevice()
{
    HostDeviceDescription device;
    device.vendorIdentifier = MachineVendorIdentifier();
    device.preferredLanguages = EnvironmentLanguages();
    return device;
}

bool ParsePositive(std::string_view text, double& value)
{
    if (text.empty() || text.size() > 16)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && value > 0.0 && copy.find_first_not_of("0123456789.") == std::string::npos;
}
}

const HostDeviceDescription& HostCurrentDevice()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    if (!g_Device)
        g_Device = std::make_unique<HostDeviceDescription>(MakeDefaultDevice());
    return *g_Device;
}

void SetHostDeviceDescription(const HostDeviceDescription& description)
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    g_Device = std::make_unique<HostDeviceDescription>(description);
}

void ResetHostDeviceDescription()
{
    std::lock_guard<std::mutex> lock(g_DeviceMutex);
    g_Device.reset();
}

bool HostParseScreenDescription(const std::string& text, HostDeviceDescription& description)
{
    const size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    const size_t at = text.find('@', cross);
    const std::string_view widthText(text.data(), cross);
    const std::string_view heightText(text.data() + cross + 1, (at == std::string::npos ? text.size() : at) - cross - 1);
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    if (!ParsePositive(widthText, width) || !ParsePositive(heightText, height))
        return false;
    if (widthText.find('.') != std::string_view::npos || heightText.find('.') != std::string_view::npos)
        return false;
    if (at != std::string::npos && !ParsePositive(std::string_view(text).substr(at + 1), scale))
        return false;
    if (width > 16384.0 || height > 16384.0 || scale > 16.0)
        return false;
    description.screenWidth = static_cast<int>(width);
    description.screenHeight = static_cast<int>(height);
    description.screenScale = static_cast<float>(scale);
    return true;
}

std::vector<std::string> HostLanguagesFromLocale(const std::string& locale)
{
    std::vector<std::string> languages;
    size_t start = 0;
    while (start <= locale.size())
    {
        size_t end = locale.find(':', start);
        if (end == std::string::npos)
            end = locale.size();
        std::string entry = locale.substr(start, end - start);
        // Drop the character set and the modifier: "pt_BR.UTF-8@euro" is "pt_BR".
        entry = entry.substr(0, entry.find_first_of(".@"));
        for (char& c : entry)
        {
            if (c == '_')
                c = '-';
        }
        if (!entry.empty() && entry != "C" && entry != "POSIX")
            languages.push_back(entry);
        start = end + 1;
    }
    return languages;
}
