#include "Kits/Host/HostUserDefaults.h"

#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
bool DecodeTypedValue(const HostPropertyListValue& entry, HostDefaultsValue& out)
{
    using Kind = HostPropertyListValue::Kind;
    if (entry.kind != Kind::Dictionary)
        return false;
    const HostPropertyListValue* type = entry.Find("type");
    const HostPropertyListValue* value = entry.Find("value");
    if (type == nullptr || value == nullptr || type->kind != Kind::String)
        return false;
    if (type->text == "integer")
    {
        if (value->kind != Kind::Integer)
            return false;
        out.type = HostDefaultsType::Integer;
        out.integer = value->integer;
        return true;
    }
    if (type->text == "float")
    {
        out.type = HostDefaultsType::Float;
        if (value->kind == Kind::Real)
            out.number = value->real;
        else if (value->kind == Kind::Integer)
            out.number = static_cast<double>(value->integer);
        else if (value->kind == Kind::String && value->text == "nan")
            out.number = NAN;
        else if (value->kind == Kind::String && value->text == "inf")
            out.number = HUGE_VAL;
        else if (value->kind == Kind::String && value->text == "-inf")
            out.number = -HUGE_VAL;
        else
            return false;
        return true;
    }
    if (type->text == "string")
    {
        if (value->kind != Kind::String)
            return false;
        out.type = HostDefaultsType::String;
        out.text = value->text;
        return true;
    }
    return false;
}

void WriteJsonString(std::string& out, const std::string& text)
{
    out.push_back('"');
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out.push_back('\\');
            out.push_back(c);
        }
        else if (byte < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
            out += escape;
        }
        else
            out.push_back(c);
    }
    out.push_back('"');
}

void WriteFloat(std::string& out, double value)
{
    if (std::isnan(value))
    {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? "\"-inf\"" : "\"inf\"";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
    // Digits alone read back as an integer, which loses the sign of -0.
    if (std::find_if(buffer, result.ptr, [](char c) { return c == '.' || c == 'e'; }) == result.ptr)
        out += ".0";
}

bool CreateFolders(const std::string& folder)
{
    if (folder.empty())
        return true;
    struct stat status{};
    if (stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolders(folder.substr(0, slash)))
        return false;
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}
} // namespace

HostUserDefaults::HostUserDefaults(std::string path) : m_Path(std::move(path)) {}

bool HostUserDefaults::Load()
{
    std::FILE* file = std::fopen(m_Path.c_str(), "rb");
    if (file == nullptr)
    {
        const bool missing = errno == ENOENT;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values.clear();
        m_Changed = false;
        return missing;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, got);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values.clear();
        m_Changed = false;
        return false;
    }
    return ParseText(text.data(), text.size());
}

bool HostUserDefaults::ParseText(const char* data, size_t size)
{
    HostPropertyListValue document;
    std::string error;
    const bool valid = HostParsePropertyListJSON(data, size, document, error) &&
                       document.kind == HostPropertyListValue::Kind::Dictionary;

    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.clear();
    m_Changed = false;
    if (!valid)
        return false;
    for (const auto& [key, member] : document.members)
    {
        HostDefaultsValue value;
        if (DecodeTypedValue(member, value))
            m_Values[key] = std::move(value);
    }
    return true;
}

std::string HostUserDefaults::ToText() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : m_Values)
    {
        out += first ? "\n  " : ",\n  ";
        first = false;
        WriteJsonString(out, key);
        out += ": {\"type\": ";
        switch (value.type)
        {
        case HostDefaultsType::Integer:
            out += "\"integer\", \"value\": " + std::to_string(value.integer);
            break;
        case HostDefaultsType::Float:
            out += "\"float\", \"value\": ";
            WriteFloat(out, value.number);
            break;
        case HostDefaultsType::String:
            out += "\"string\", \"value\": ";
            WriteJsonString(out, value.text);
            break;
        }
        out += "}";
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

bool HostUserDefaults::Synchronize()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Changed)
            return true;
    }
    if (m_Path.empty())
        return false;
    const size_t slash = m_Path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolders(m_Path.substr(0, slash)))
        return false;

    const std::string text = ToText();
    const std::string temporary = m_Path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), m_Path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Changed = false;
    return true;
}

void HostUserDefaults::Store(const std::string& key, HostDefaultsValue&& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = std::move(value);
    m_Changed = true;
}

void HostUserDefaults::SetInteger(const std::string& key, int64_t value)
{
    HostDefaultsValue stored;
    stored.type = HostDefaultsType::Integer;
    stored.integer = value;
    Store(key, std::move(stored));
}

void HostUserDefaults::SetFloat(const std::string& key, double value)
{
    HostDefaultsValue stored;
    stored.type = HostDefaultsType::Float;
    stored.number = value;
    Store(key, std::move(stored));
}

void HostUserDefaults::SetString(const std::string& key, const std::string& value)
{
    HostDefaultsValue stored;
    stored.type = HostDefaultsType::String;
    stored.text = value;
    Store(key, std::move(stored));
}

bool HostUserDefaults::GetValue(const std::string& key, HostDefaultsValue& value) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return false;
    value = found->second;
    return true;
}

bool HostUserDefaults::GetInteger(const std::string& key, int64_t& value) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Values.find(key);
    if (found == m_Values.end() || found->second.type != HostDefaultsType::Integer)
        return false;
    value = found->second.integer;
    return true;
}

bool HostUserDefaults::GetFloat(const std::string& key, double& value) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Values.find(key);
    if (found == m_Values.end() || found->second.type != HostDefaultsType::Float)
        return false;
    value = found->second.number;
    return true;
}

bool HostUserDefaults::GetString(const std::string& key, std::string& value) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Values.find(key);
    if (found == m_Values.end() || found->second.type != HostDefaultsType::String)
        return false;
    value = found->second.text;
    return true;
}

bool HostUserDefaults::HasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Values.count(key) != 0;
}

void HostUserDefaults::RemoveKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Values.erase(key) != 0)
        m_Changed = true;
}

void HostUserDefaults::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Values.empty())
        m_Changed = true;
    m_Values.clear();
}

size_t HostUserDefaults::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Values.size();
}

HostUserDefaults& HostStandardUserDefaults()
{
    static std::mutex s_Mutex;
    // Stores of folders left behind stay alive, so a reference taken earlier never dangles.
    static std::vector<std::unique_ptr<HostUserDefaults>> s_Stores;

    const std::string folder = HostUserDataFolder();
    const std::string path = folder.empty() ? std::string() : folder + "/UserDefaults.json";
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_Stores.empty() || s_Stores.back()->GetPath() != path)
    {
        s_Stores.push_back(std::make_unique<HostUserDefaults>(path));
        if (!path.empty())
            s_Stores.back()->Load();
    }
    return *s_Stores.back();
}
