#pragma once

#include "Kits/Host/HostBundlePropertyList.h"

#include <string>

enum class HostBundleInfoStatus
{
    NotLoaded,
    Loaded,
    // No information file: the defaults stand.
    Missing,
    // The file could not be read or is not a JSON object: the defaults stand.
    Invalid,
};

// The application bundle: the program's folder, with its information file "Info.json" in
// place of the property list. Values in the file replace the defaults key by key.
class HostBundle
{
public:
    static constexpr const char* kInfoFileName = "Info.json";

    explicit HostBundle(std::string folder);

    const std::string& GetBundlePath() const { return m_Folder; }
    // The path of a file inside the bundle (it need not exist).
    std::string GetPathForResource(const std::string& name) const;

    // Reads the information file again. The message tells what went wrong for Missing and
    // Invalid, for the caller to report as a warning.
    HostBundleInfoStatus LoadInfo();
    HostBundleInfoStatus GetInfoStatus() const { return m_Status; }
    const std::string& GetInfoMessage() const { return m_Message; }

    const HostPropertyListValue& GetInfoDictionary() const { return m_Info; }
    // Null when the key is absent.
    const HostPropertyListValue* GetInfoValue(const std::string& key) const { return m_Info.Find(key); }
    // The value when it is present and of that kind, else the fallback.
    std::string GetInfoString(const std::string& key, const std::string& fallback = std::string()) const;
    bool GetInfoBool(const std::string& key, bool fallback) const;

    // The values a bundle has when its file names nothing else.
    static HostPropertyListValue DefaultInfo();

private:
    std::string m_Folder;
    HostPropertyListValue m_Info;
    HostBundleInfoStatus m_Status = HostBundleInfoStatus::NotLoaded;
    std::string m_Message;
};

// The bundle of the running program over the application folder (HostFolders.h); read on
// first use and again when the application folder changes.
HostBundle& HostMainBundle();
