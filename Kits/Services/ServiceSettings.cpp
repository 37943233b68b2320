#include "Kits/Services/ServiceSettings.h"

#include "Kits/Host/HostBundlePropertyList.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <filesystem>

namespace Kits
{
namespace
{
using Value = HostPropertyListValue;

// The first fault met while taking the settings apart; the read stops there.
struct SettingsFault
{
    std::string message;
};

const Value* Member(const Value& object, const char* key, Value::Kind kind, const char* where)
{
    const Value* value = object.Find(key);
    if (value != nullptr && value->kind != kind)
        throw SettingsFault{std::string("\"") + where + key + "\" has the wrong kind of value"};
    return value;
}

std::string StringMember(const Value& object, const char* key, const char* where)
{
    const Value* value = Member(object, key, Value::Kind::String, where);
    return value != nullptr ? value->text : std::string();
}

int FrameCount(const Value& object, const char* key, int fallback)
{
    const Value* value = Member(object, key, Value::Kind::Integer, "script.");
    if (value == nullptr)
        return fallback;
    if (value->integer < 1 || value->integer > 600)
        throw SettingsFault{std::string("\"script.") + key + "\" must be a frame count from 1 to 600"};
    return static_cast<int>(value->integer);
}

// One outcome name or an array of them, each one of the names given.
template <class Outcome, size_t N>
std::vector<Outcome> Outcomes(const Value& object, const char* key, const std::pair<const char*, Outcome> (&names)[N],
                              std::vector<Outcome> fallback)
{
    const Value* value = object.Find(key);
    if (value == nullptr)
        return fallback;
    std::vector<const Value*> listed;
    if (value->kind == Value::Kind::Array)
        for (const Value& element : value->elements)
            listed.push_back(&element);
    else
        listed.push_back(value);
    if (listed.empty())
        throw SettingsFault{std::string("\"script.") + key + "\" lists no outcome"};
    std::vector<Outcome> outcomes;
    for (const Value* item : listed)
    {
        if (item->kind != Value::Kind::String)
            throw SettingsFault{std::string("\"script.") + key + "\" holds a value that is not an outcome name"};
        bool known = false;
        for (const auto& [name, outcome] : names)
            if (item->text == name)
            {
                outcomes.push_back(outcome);
                known = true;
            }
        if (!known)
            throw SettingsFault{std::string("unknown outcome \"") + item->text + "\" in \"script." + key + "\""};
    }
    return outcomes;
}

ServiceScript ReadScript(const Value& script)
{
    static constexpr std::pair<const char*, FeedOutcome> kFeed[] = {
        {"id", FeedOutcome::Id}, {"cancelled", FeedOutcome::Cancelled}, {"text", FeedOutcome::Text}};
    static constexpr std::pair<const char*, ReportOutcome> kReports[] = {{"finish", ReportOutcome::Finish},
                                                                         {"fail", ReportOutcome::Fail}};
    ServiceScript read;
    read.adCloseFrames = FrameCount(script, "adCloseFrames", read.adCloseFrames);
    read.logoutFrames = FrameCount(script, "logoutFrames", read.logoutFrames);
    const std::string permission = StringMember(script, "permission", "script.");
    if (permission == "granted")
        read.permissionGranted = true;
    else if (!permission.empty() && permission != "declined")
        throw SettingsFault{"unknown outcome \"" + permission + "\" in \"script.permission\""};
    read.feed = Outcomes(script, "feed", kFeed, read.feed);
    read.reports = Outcomes(script, "reports", kReports, read.reports);
    return read;
}

// Keys of the classification section, in the order the settings are written.
struct ClassificationKey
{
    const char* key;
    std::string ClassificationSection::*value;
    // Whether it is an address (http or https), and one that must end in "/".
    bool address;
    bool folder;
};

constexpr ClassificationKey kClassificationKeys[] = {
    {"liveBaseURL", &ClassificationSection::liveBaseURL, true, true},
    {"devBaseURL", &ClassificationSection::devBaseURL, true, true},
    {"hostDataURL", &ClassificationSection::hostDataURL, true, true},
    {"probeURL", &ClassificationSection::probeURL, true, false},
    {"testURL", &ClassificationSection::testURL, true, false},
    {"emailDomain", &ClassificationSection::emailDomain, false, false},
    {"password", &ClassificationSection::password, false, false},
};

ClassificationSection ReadClassification(const Value& section)
{
    ClassificationSection read;
    for (const ClassificationKey& entry : kClassificationKeys)
    {
        std::string text = StringMember(section, entry.key, "classification.");
        const std::string where = std::string("\"classification.") + entry.key + "\"";
        if (!text.empty() && entry.address && text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0)
            throw SettingsFault{where + " must be an http or https address"};
        if (!text.empty() && entry.folder && text.back() != '/')
            throw SettingsFault{where + " must end in \"/\""};
        read.*entry.value = std::move(text);
    }
    if (!read.emailDomain.empty() && read.emailDomain.front() != '@')
        throw SettingsFault{"\"classification.emailDomain\" must begin with \"@\""};
    if (const Value* timeout = Member(section, "requestTimeoutSeconds", Value::Kind::Integer, "classification."))
    {
        if (timeout->integer < 1 || timeout->integer > 3600)
            throw SettingsFault{"\"classification.requestTimeoutSeconds\" must be a number of seconds from 1 to 3600"};
        read.requestTimeoutSeconds = static_cast<int>(timeout->integer);
    }
    return read;
}

ServiceSettings ReadSettings(const Value& root)
{
    if (root.kind != Value::Kind::Dictionary)
        throw SettingsFault{"the settings are not a JSON object"};
    ServiceSettings read;
    const std::string mode = StringMember(root, "mode", "");
    if (mode == "scripted")
        read.mode = ServiceMode::Scripted;
    else if (!mode.empty() && mode != "offline")
        throw SettingsFault{"unknown mode \"" + mode + "\""};
    if (const Value* analytics = Member(root, "analytics", Value::Kind::Dictionary, ""))
    {
        read.analyticsBaseURL = StringMember(*analytics, "baseURL", "analytics.");
        read.analyticsKey = StringMember(*analytics, "apiKey", "analytics.");
        if (!read.analyticsBaseURL.empty() && read.analyticsBaseURL.back() != '/')
            throw SettingsFault{"\"analytics.baseURL\" must end in \"/\""};
    }
    if (const Value* accounts = Member(root, "accounts", Value::Kind::Dictionary, ""))
        for (const auto& [key, value] : accounts->members)
        {
            if (value.kind != Value::Kind::String)
                throw SettingsFault{"\"accounts." + key + "\" is not a text"};
            read.accounts[key] = value.text;
        }
    if (const Value* script = Member(root, "script", Value::Kind::Dictionary, ""))
        read.script = ReadScript(*script);
    if (const Value* classification = Member(root, "classification", Value::Kind::Dictionary, ""))
        read.classification = ReadClassification(*classification);
    return read;
}
} // namespace

std::vector<std::string> ServiceSettings::Secrets() const
{
    std::vector<std::string> secrets;
    if (!analyticsKey.empty())
        secrets.push_back(analyticsKey);
    for (const auto& [key, value] : accounts)
        if (!value.empty())
            secrets.push_back(value);
    if (!classification.password.empty())
        secrets.push_back(classification.password);
    return secrets;
}

bool WriteClassificationSettings(std::string_view existing, const ClassificationSection& section, std::string& text,
                                 std::string& error)
{
    text.clear();
    Value root;
    if (existing.find_first_not_of(" \t\r\n") != std::string_view::npos)
    {
        std::string problem;
        if (!HostParsePropertyListJSON(existing.data(), existing.size(), root, problem))
        {
            error = "the settings cannot be read (" + problem + ")";
            return false;
        }
        if (root.kind != Value::Kind::Dictionary)
        {
            error = "the settings are not a JSON object";
            return false;
        }
    }
    Value written;
    written.kind = Value::Kind::Dictionary;
    for (const ClassificationKey& entry : kClassificationKeys)
        written.members[entry.key] = Value::MakeString(section.*entry.value);
    written.members["requestTimeoutSeconds"] = Value::MakeInteger(section.requestTimeoutSeconds);
    root.members["classification"] = std::move(written);
    text = HostWritePropertyListJSON(root);
    return true;
}

ServiceSettingsRead ParseServiceSettings(std::string_view text)
{
    ServiceSettingsRead result;
    Value root;
    std::string error;
    if (!HostParsePropertyListJSON(text.data(), text.size(), root, error))
    {
        result.warning = "Service settings are damaged (" + error + "); every service stays offline.";
        return result;
    }
    try
    {
        result.settings = ReadSettings(root);
    }
    catch (const SettingsFault& fault)
    {
        result.warning = "Service settings refused: " + fault.message + "; every service stays offline.";
    }
    return result;
}

ServiceSettingsRead LoadServiceSettingsFile(const std::string& path)
{
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return {};
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file.good() && !file.eof())
    {
        ServiceSettingsRead unreadable;
        unreadable.warning = "Service settings could not be read; every service stays offline.";
        return unreadable;
    }
    return ParseServiceSettings(text.str());
}

std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets)
    {
        if (secret.empty())
            continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

std::string WithoutQuery(const std::string& url)
{
    return url.substr(0, url.find_first_of("?#"));
}
} // namespace Kits

namespace Kits
{
std::string URLScheme(const std::string& url)
{
    const size_t end = url.find("://");
    if (end == std::string::npos || end == 0)
        return std::string();
    std::string scheme = url.substr(0, end);
    for (char& c : scheme)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return std::string();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

bool IsLoopbackURL(const std::string& url)
{
    if (URLScheme(url).empty())
        return false;
    const size_t start = url.find("://") + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // Credentials are not part of the host.
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[')
    {
        const size_t close = authority.find(']');
        if (close == std::string::npos || (close + 1 < authority.size() && authority[close + 1] != ':'))
            return false;
        host = authority.substr(0, close + 1);
    }
    else
        host = authority.substr(0, authority.find(':'));
    for (char& c : host)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (host == "localhost" || host == "[::1]")
        return true;
    // Four decimal parts, the first 127.
    int parts = 0;
    int value = -1;
    int first = -1;
    for (size_t i = 0; i <= host.size(); ++i)
    {
        if (i == host.size() || host[i] == '.')
        {
            if (value < 0 || value > 255)
                return false;
            if (parts == 0)
                first = value;
            ++parts;
            value = -1;
        }
        else if (host[i] >= '0' && host[i] <= '9' && value < 1000)
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
        else
            return false;
    }
    return parts == 4 && first == 127;
}
} // namespace Kits
