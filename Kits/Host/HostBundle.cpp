#include "Kits/Host/HostBundle.h"

#include "Kits/Host/HostFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
// Information files are a few kilobytes; anything beyond this is not one.
constexpr long kMaxInfoFileSize = 4 * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::string& contents, int& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
    {
        error = errno;
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
    {
        contents.append(buffer, got);
        if (contents.size() > static_cast<size_t>(kMaxInfoFileSize))
        {
            error = EFBIG;
            return false;
        }
    }
    if (std::ferror(file.get()))
    {
        error = EIO;
        return false;
    }
    return true;
}
}

HostBundle::HostBundle(std::string folder) : m_Folder(std::move(folder)), m_Info(DefaultInfo())
{
}

std::string HostBundle::GetPathForResource(const std::string& name) const
{
    if (m_Folder.empty())
        return name;
    return m_Folder + "/" + name;
}

HostPropertyListValue HostBundle::DefaultInfo()
{
    HostPropertyListValue info;
    info.members["CFBundleIdentifier"] = HostPropertyListValue::MakeString("com.kesto.player");
    info.members["CFBundleName"] = HostPropertyListValue::MakeString("kesto-player");
    info.members["CFBundleExecutable"] = HostPropertyListValue::MakeString("kesto-player");
    info.members["UIStatusBarHidden"] = HostPropertyListValue::MakeBoolean(true);
    HostPropertyListValue orientations;
    orientations.kind = HostPropertyListValue::Kind::Array;
    for (const char* name : {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
                             "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"})
        orientations.elements.push_back(HostPropertyListValue::MakeString(name));
    info.members["UISupportedInterfaceOrientations"] = std::move(orientations);
    return info;
}

HostBundleInfoStatus HostBundle::LoadInfo()
{
    m_Info = DefaultInfo();
    m_Message.clear();
    const std::string path = GetPathForResource(kInfoFileName);
    std::string contents;
    int error = 0;
    if (!ReadWholeFile(path, contents, error))
    {
        m_Status = error == ENOENT ? HostBundleInfoStatus::Missing : HostBundleInfoStatus::Invalid;
        m_Message = "cannot read " + path + ": " + std::strerror(error) + "; using the default information";
        return m_Status;
    }
    HostPropertyListValue file;
    std::string parseError;
    if (!HostParsePropertyListJSON(contents.data(), contents.size(), file, parseError) ||
        file.kind != HostPropertyListValue::Kind::Dictionary)
    {
        m_Status = HostBundleInfoStatus::Invalid;
        m_Message = path + " is not a JSON object (" + (parseError.empty() ? std::string("not an object") : parseError) +
                    "); using the default information";
        return m_Status;
    }
    for (auto& [key, value] : file.members)
        m_Info.members[key] = std::move(value);
    m_Status = HostBundleInfoStatus::Loaded;
    return m_Status;
}

std::string HostBundle::GetInfoString(const std::string& key, const std::string& fallback) const
{
    const HostPropertyListValue* value = GetInfoValue(key);
    return value != nullptr && value->kind == HostPropertyListValue::Kind::String ? value->text : fallback;
}

bool HostBundle::GetInfoBool(const std::string& key, bool fallback) const
{
    const HostPropertyListValue* value = GetInfoValue(key);
    return value != nullptr && value->kind == HostPropertyListValue::Kind::Boolean ? value->boolean : fallback;
}

HostBundle& HostMainBundle()
{
    static std::unique_ptr<HostBundle> s_Bundle;
    const std::string folder = HostApplicationFolder();
    if (!s_Bundle || s_Bundle->GetBundlePath() != folder)
    {
        s_Bundle = std::make_unique<HostBundle>(folder);
        s_Bundle->LoadInfo();
    }
    return *s_Bundle;
}
