#include "Kits/Prefs/PrefsStore.h"

#include "Kits/Lintra/LintraNumberFormat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
constexpr std::string_view kEntrySeparator = " ; ";
constexpr std::string_view kFieldSeparator = " : ";

std::vector<std::string_view> SplitOn(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t found = text.find(separator, start);
        if (found == std::string_view::npos)
        {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

template <class Integer>
bool ParseInteger(std::string_view text, Integer& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The class library's invariant parse allows a leading "+" and white space around.
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    const std::from_chars_result parsed = std::from_chars(begin, end, value);
    return begin < end && parsed.ec == std::errc() && parsed.ptr == end;
}

bool ParseSingle(std::string_view text, float& value)
{
    if (text == "NaN")
        value = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity")
        value = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity")
        value = -std::numeric_limits<float>::infinity();
    else
    {
        const char* end = text.data() + text.size();
        const std::from_chars_result parsed = std::from_chars(text.data(), end, value);
        return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end;
    }
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

bool ParseBoolean(std::string_view text, bool& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (EqualsIgnoringCase(text, "true"))
        value = true;
    else if (EqualsIgnoringCase(text, "false"))
        value = false;
    else
        return false;
    return true;
}

bool ParseIntArray(std::string_view text, std::vector<int32_t>& values)
{
    values.clear();
    for (std::string_view part : SplitOn(text, ","))
    {
        int32_t value = 0;
        if (!ParseInteger(part, value))
            return false;
        values.push_back(value);
    }
    return true;
}

std::string JoinIntArray(const int32_t* values, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

bool IsSupportedType(const std::string& type)
{
    return type == PrefsStore::kString || type == PrefsStore::kInt32 || type == PrefsStore::kBoolean ||
           type == PrefsStore::kSingle || type == PrefsStore::kInt64;
}

// Writes all of a text to a descriptor, through short writes and interruptions.
bool WriteAll(int descriptor, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<size_t>(result);
    }
    return true;
}
} // namespace

PrefsStore::PrefsStore(std::string folder, LogFunction log)
    : m_Folder(std::move(folder)), m_Path(m_Folder + kFileName), m_Log(std::move(log))
{
}

std::string PrefsStore::Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        if (c == '\\' || c == ';' || c == ':')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// One pass: a backslash takes the next character as it is. For every text Escape writes this is
// the file format's reverse (";" and ":" unprefixed, then "\\" halved).
std::string PrefsStore::Unescape(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == ';' || text[i + 1] == ':'))
            ++i;
        plain += text[i];
    }
    return plain;
}

void PrefsStore::RemoveStaleTemporaries() const
{
    // Flush writes "PlayerPrefs.txt.XXXXXX" and renames it over the save; a process ended between
    // the two leaves it behind, once per killed save.
    const std::string prefix = std::string(kFileName + 1) + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.empty() ? "/" : m_Folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

void PrefsStore::Open()
{
    if (m_Opened)
        return;
    m_Opened = true;
    RemoveStaleTemporaries();
    std::ifstream file(m_Path, std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    Deserialize(text.str());
}

void PrefsStore::Deserialize(std::string text)
{
    m_Opened = true;
    m_Entries.clear();
    m_Index.clear();
    if (!text.empty() && text.back() == '\n')
    {
        text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    }
    for (std::string_view entryText : SplitOn(text, kEntrySeparator))
    {
        if (entryText.empty())
            continue;
        const std::vector<std::string_view> fields = SplitOn(entryText, kFieldSeparator);
        if (fields.size() < 3)
            continue;
        if (fields.size() > 3)
            m_Log(Severity::Warning,
                  "PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) + " elements");
        // Line breaks end no type name; dropping them keeps a save that is read and written again
        // unchanged when the file had them before its end.
        std::string_view type = fields[2];
        while (!type.empty() && (type.back() == '\n' || type.back() == '\r'))
            type.remove_suffix(1);
        Entry entry{Unescape(std::string(fields[0])), std::string(type), Unescape(std::string(fields[1]))};
        if (!IsSupportedType(entry.type))
        {
            m_Log(Severity::Error, "Unsupported type: " + entry.type);
            // Unknown entries are written back as read, and type names are not escaped: one
            // holding a separator character would come back as other entries.
            if (entry.type.find_first_of(";:") != std::string::npos)
                continue;
        }
        else if (!Converts(entry))
        {
            m_Log(Severity::Warning, "PlayerPrefs::Deserialize() skipped the entry of key \"" + entry.key +
                                         "\": its value does not convert to " + entry.type);
            continue;
        }
        const auto found = m_Index.find(entry.key);
        if (found != m_Index.end())
            m_Entries[found->second] = std::move(entry);
        else
        {
            m_Index.emplace(entry.key, m_Entries.size());
            m_Entries.push_back(std::move(entry));
        }
    }
}

bool PrefsStore::Converts(const Entry& entry) const
{
    if (entry.type == kInt32)
    {
        int32_t value = 0;
        return ParseInteger(entry.text, value);
    }
    if (entry.type == kInt64)
    {
        int64_t value = 0;
        return ParseInteger(entry.text, value);
    }
    if (entry.type == kSingle)
    {
        float value = 0.0f;
        return ParseSingle(entry.text, value);
    }
    if (entry.type == kBoolean)
    {
        bool value = false;
        return ParseBoolean(entry.text, value);
    }
    return true;
}

std::string PrefsStore::Serialize()
{
    Open();
    std::string text;
    for (const Entry& entry : m_Entries)
    {
        if (!text.empty())
            text += kEntrySeparator;
        text += Escape(entry.key);
        text += kFieldSeparator;
        text += Escape(entry.text);
        text += kFieldSeparator;
        text += entry.type;
    }
    return text;
}

PrefsStore::Entry* PrefsStore::Find(const std::string& key)
{
    Open();
    const auto found = m_Index.find(key);
    return found == m_Index.end() ? nullptr : &m_Entries[found->second];
}

const std::string* PrefsStore::Lookup(const std::string& key, const char* type)
{
    const Entry* entry = Find(key);
    if (entry == nullptr)
        return nullptr;
    if (entry->type != type)
    {
        m_Log(Severity::Warning, "Prefs: the key \"" + key + "\" holds a " + entry->type + ", not a " + type +
                                     "; the default is used");
        return nullptr;
    }
    return &entry->text;
}

void PrefsStore::Store(const std::string& key, const char* type, std::string text)
{
    m_Changed = true;
    if (Entry* entry = Find(key))
    {
        entry->type = type;
        entry->text = std::move(text);
        return;
    }
    m_Index.emplace(key, m_Entries.size());
    m_Entries.push_back(Entry{key, type, std::move(text)});
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue)
{
    if (const std::string* text = Lookup(key, kString))
        return *text;
    if (Find(key) == nullptr)
        SetString(key, defaultValue);
    return defaultValue;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue)
{
    int32_t value = 0;
    if (const std::string* text = Lookup(key, kInt32); text != nullptr && ParseInteger(*text, value))
        return value;
    if (Find(key) == nullptr)
        SetInt(key, defaultValue);
    return defaultValue;
}

int64_t PrefsStore::GetLong(const std::string& key, int64_t defaultValue)
{
    int64_t value = 0;
    if (const std::string* text = Lookup(key, kInt64); text != nullptr && ParseInteger(*text, value))
        return value;
    if (Find(key) == nullptr)
        SetLong(key, defaultValue);
    return defaultValue;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue)
{
    float value = 0.0f;
    if (const std::string* text = Lookup(key, kSingle); text != nullptr && ParseSingle(*text, value))
        return value;
    if (Find(key) == nullptr)
        SetFloat(key, defaultValue);
    return defaultValue;
}

bool PrefsStore::GetBool(const std::string& key, bool defaultValue)
{
    bool value = false;
    if (const std::string* text = Lookup(key, kBoolean); text != nullptr && ParseBoolean(*text, value))
        return value;
    if (Find(key) == nullptr)
        SetBool(key, defaultValue);
    return defaultValue;
}

std::vector<int32_t> PrefsStore::GetIntArray(const std::string& key, const std::vector<int32_t>& defaultValue)
{
    if (const std::string* text = Lookup(key, kString))
    {
        std::vector<int32_t> values;
        if (ParseIntArray(*text, values))
            return values;
        m_Log(Severity::Warning, "Prefs: the key \"" + key + "\" does not hold integers; the default is used");
        return defaultValue;
    }
    if (Find(key) == nullptr)
        SetIntArray(key, defaultValue);
    return defaultValue;
}

PrefsStore::Grid PrefsStore::GetGrid(const std::string& key, const Grid& defaultValue)
{
    if (const std::string* text = Lookup(key, kString))
    {
        Grid grid;
        std::vector<std::vector<int32_t>> rows;
        bool good = true;
        for (std::string_view rowText : SplitOn(*text, ";"))
        {
            rows.emplace_back();
            good = good && ParseIntArray(rowText, rows.back());
        }
        if (good)
        {
            grid.rows = static_cast<int32_t>(rows.size());
            grid.columns = static_cast<int32_t>(rows.front().size());
            grid.cells.assign(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns), 0);
            for (int32_t row = 0; row < grid.rows; ++row)
            {
                const std::vector<int32_t>& values = rows[static_cast<size_t>(row)];
                for (int32_t column = 0; column < grid.columns && column < static_cast<int32_t>(values.size()); ++column)
                    grid.cells[static_cast<size_t>(row * grid.columns + column)] = values[static_cast<size_t>(column)];
            }
            return grid;
        }
        m_Log(Severity::Warning, "Prefs: the key \"" + key + "\" does not hold a grid of integers; the default is used");
        return defaultValue;
    }
    if (Find(key) == nullptr)
        SetGrid(key, defaultValue);
    return defaultValue;
}

void PrefsStore::SetString(const std::string& key, const std::string& value)
{
    Store(key, kString, value);
}

void PrefsStore::SetInt(const std::string& key, int32_t value)
{
    Store(key, kInt32, std::to_string(value));
}

void PrefsStore::SetLong(const std::string& key, int64_t value)
{
    Store(key, kInt64, std::to_string(value));
}

void PrefsStore::SetFloat(const std::string& key, float value)
{
    Store(key, kSingle, lintra::FormatReal(value, "G", true));
}

void PrefsStore::SetBool(const std::string& key, bool value)
{
    Store(key, kBoolean, value ? "True" : "False");
}

void PrefsStore::SetIntArray(const std::string& key, const std::vector<int32_t>& value)
{
    Store(key, kString, JoinIntArray(value.data(), value.size()));
}

void PrefsStore::SetGrid(const std::string& key, const Grid& value)
{
    std::string text;
    for (int32_t row = 0; row < value.rows; ++row)
    {
        if (row > 0)
            text += ';';
        text += JoinIntArray(value.cells.data() + static_cast<size_t>(row * value.columns),
                             static_cast<size_t>(value.columns));
    }
    Store(key, kString, std::move(text));
}

bool PrefsStore::HasKey(const std::string& key)
{
    return Find(key) != nullptr;
}

void PrefsStore::DeleteKey(const std::string& key)
{
    Open();
    const auto found = m_Index.find(key);
    if (found == m_Index.end())
        return;
    const size_t position = found->second;
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(position));
    m_Index.erase(found);
    for (auto& [name, index] : m_Index)
        index -= index > position ? 1 : 0;
    m_Changed = true;
}

void PrefsStore::DeleteAll()
{
    Open();
    m_Entries.clear();
    m_Index.clear();
    m_Changed = true;
}

void PrefsStore::Flush()
{
    Open();
    if (!m_Changed)
        return;
    const std::string text = Serialize();
    // mkstemp creates the file for its owner only.
    std::string temporary = m_Path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
    {
        m_Log(Severity::Warning, "Prefs::Flush() opening file for writing failed: " + m_Path);
        return;
    }
    const bool written = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), m_Path.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        m_Log(Severity::Warning, "Prefs::Flush() writing file failed: " + m_Path + " (" + std::strerror(error) + ")");
        return;
    }
    // The rename itself reaches the disk only with the folder.
    const int folder = ::open(m_Folder.empty() ? "/" : m_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    ::unlink((m_Folder + kAdvancedFileName).c_str());
}
