#include "Kits/Host/HostUserDefaults.h"

#include "Kits/Host/HostFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// A bound on nesting, so that hostile files cannot exhaust the stack.
constexpr int kMaxJsonDepth = 64;

// The subset of a JSON document the defaults need to look at; unknown members are parsed
// (to validate the text) and dropped.
struct JsonValue
{
    enum class Kind
    {
        Null,
        Boolean,
        Integer,
        Number,
        String,
        Array,
        Object,
    };
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    double number = 0.0;
    std::string text;
    // The member's key when the value sits in an object.
    std::string name;
    std::vector<JsonValue> members;
    std::vector<JsonValue> elements;
};

class JsonReader
{
public:
    JsonReader(const char* data, size_t size) : m_Cursor(data), m_End(data + size) {}

    bool ReadDocument(JsonValue& value)
    {
        if (!ReadValue(value, 0))
            return false;
        SkipSpace();
        return m_Cursor == m_End;
    }

private:
    void SkipSpace()
    {
        while (m_Cursor < m_End && (*m_Cursor == ' ' || *m_Cursor == '\t' || *m_Cursor == '\n' || *m_Cursor == '\r'))
            ++m_Cursor;
    }

    bool Literal(const char* word)
    {
        const char* p = m_Cursor;
        for (; *word != '\0'; ++word, ++p)
        {
            if (p >= m_End || *p != *word)
                return false;
        }
        m_Cursor = p;
        return true;
    }

    bool ReadValue(JsonValue& value, int depth)
    {
        if (depth > kMaxJsonDepth)
            return false;
        SkipSpace();
        if (m_Cursor >= m_End)
            return false;
        switch (*m_Cursor)
        {
        case '{':
            return ReadObject(value, depth);
        case '[':
            return ReadArray(value, depth);
        case '"':
            value.kind = JsonValue::Kind::String;
            return ReadString(value.text);
        case 't':
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            return Literal("true");
        case 'f':
            value.kind = JsonValue::Kind::Boolean;
            return Literal("false");
        case 'n':
            value.kind = JsonValue::Kind::Null;
            return Literal("null");
        default:
            return ReadNumber(value);
        }
    }

    bool ReadObject(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Object;
        ++m_Cursor;
        SkipSpace();
        if (m_Cursor < m_End && *m_Cursor == '}')
        {
            ++m_Cursor;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            std::string key;
            if (m_Cursor >= m_End || *m_Cursor != '"' || !ReadString(key))
                return false;
            SkipSpace();
            if (m_Cursor >= m_End || *m_Cursor != ':')
                return false;
            ++m_Cursor;
            JsonValue member;
            if (!ReadValue(member, depth + 1))
                return false;
            member.name = std::move(key);
            value.members.push_back(std::move(member));
            SkipSpace();
            if (m_Cursor >= m_End)
                return false;
            if (*m_Cursor == '}')
            {
                ++m_Cursor;
                return true;
            }
            if (*m_Cursor != ',')
                return false;
            ++m_Cursor;
        }
    }

    bool ReadArray(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Array;
        ++m_Cursor;
        SkipSpace();
        if (m_Cursor < m_End && *m_Cursor == ']')
        {
            ++m_Cursor;
            return true;
        }
        for (;;)
        {
            JsonValue element;
            if (!ReadValue(element, depth + 1))
                return false;
            value.elements.push_back(std::move(element));
            SkipSpace();
            if (m_Cursor >= m_End)
                return false;
            if (*m_Cursor == ']')
            {
                ++m_Cursor;
                return true;
            }
            if (*m_Cursor != ',')
                return false;
            ++m_Cursor;
        }
    }

    bool ReadHex4(uint32_t& code)
    {
        if (m_End - m_Cursor < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = *m_Cursor++;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80)
            out.push_back(static_cast<char>(code));
        else if (code < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else if (code < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    bool ReadEscape(std::string& out)
    {
        if (m_Cursor >= m_End)
            return false;
        const char c = *m_Cursor++;
        switch (c)
        {
        case '"': out.push_back('"'); return true;
        case '\\': out.push_back('\\'); return true;
        case '/': out.push_back('/'); return true;
        case 'b': out.push_back('\b'); return true;
        case 'f': out.push_back('\f'); return true;
        case 'n': out.push_back('\n'); return true;
        case 'r': out.push_back('\r'); return true;
        case 't': out.push_back('\t'); return true;
        case 'u': break;
        default: return false;
        }
        uint32_t code = 0;
        if (!ReadHex4(code))
            return false;
        if (code >= 0xD800 && code < 0xDC00 && m_End - m_Cursor >= 6 && m_Cursor[0] == '\\' && m_Cursor[1] == 'u')
        {
            const char* resume = m_Cursor;
            m_Cursor += 2;
            uint32_t low = 0;
            if (ReadHex4(low) && low >= 0xDC00 && low < 0xE000)
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else
                m_Cursor = resume;
        }
        // A surrogate left without its partner cannot be written as UTF-8.
        if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        AppendUtf8(out, code);
        return true;
    }

    bool ReadString(std::string& out)
    {
        ++m_Cursor;
        while (m_Cursor < m_End)
        {
            const char c = *m_Cursor++;
            if (c == '"')
                return true;
            if (c == '\\')
            {
                if (!ReadEscape(out))
                    return false;
            }
            else if (static_cast<unsigned char>(c) < 0x20)
                return false;
            else
                out.push_back(c);
        }
        return false;
    }

    bool ReadNumber(JsonValue& value)
    {
        const char* start = m_Cursor;
        const char* p = m_Cursor;
        auto digits = [&]() {
            const char* first = p;
            while (p < m_End && *p >= '0' && *p <= '9')
                ++p;
            return p != first;
        };
        if (p < m_End && *p == '-')
            ++p;
        if (p < m_End && *p == '0')
            ++p;
        else if (!digits())
            return false;
        bool whole = true;
        if (p < m_End && *p == '.')
        {
            ++p;
            whole = false;
            if (!digits())
                return false;
        }
        if (p < m_End && (*p == 'e' || *p == 'E'))
        {
            ++p;
            whole = false;
            if (p < m_End && (*p == '+' || *p == '-'))
                ++p;
            if (!digits())
                return false;
        }
        m_Cursor = p;
        if (whole)
        {
            const auto result = std::from_chars(start, p, value.integer);
            if (result.ec == std::errc() && result.ptr == p)
            {
                value.kind = JsonValue::Kind::Integer;
                return true;
            }
        }
        const auto result = std::from_chars(start, p, value.number);
        if (result.ec == std::errc::result_out_of_range)
        {
            // Magnitudes beyond a double become infinity, tiny ones zero.
            const char* exponent = start;
            while (exponent < p && *exponent != 'e' && *exponent != 'E')
                ++exponent;
            const char* integral = *start == '-' ? start + 1 : start;
            const bool tiny = (exponent + 1 < p && exponent[1] == '-') || (exponent == p && *integral == '0');
            value.number = (*start == '-' ? -1.0 : 1.0) * (tiny ? 0.0 : HUGE_VAL);
        }
        else if (result.ec != std::errc())
            return false;
        value.kind = JsonValue::Kind::Number;
        return true;
    }

    const char* m_Cursor;
    const char* m_End;
};

const JsonValue* FindMember(const JsonValue& object, const char* name)
{
    for (const JsonValue& member : object.members)
    {
        if (member.name == name)
            return &member;
    }
    return nullptr;
}

bool DecodeTypedValue(const JsonValue& entry, HostDefaultsValue& out)
{
    if (entry.kind != JsonValue::Kind::Object)
        return false;
    const JsonValue* type = FindMember(entry, "type");
    const JsonValue* value = FindMember(entry, "value");
    if (type == nullptr || value == nullptr || type->kind != JsonValue::Kind::String)
        return false;
    if (type->text == "integer")
    {
        if (value->kind != JsonValue::Kind::Integer)
            return false;
        out.type = HostDefaultsType::Integer;
        out.integer = value->integer;
        return true;
    }
    if (type->text == "float")
    {
        out.type = HostDefaultsType::Float;
        if (value->kind == JsonValue::Kind::Number)
            out.number = value->number;
        else if (value->kind == JsonValue::Kind::Integer)
            out.number = static_cast<double>(value->integer);
        else if (value->kind == JsonValue::Kind::String && value->text == "nan")
            out.number = NAN;
        else if (value->kind == JsonValue::Kind::String && value->text == "inf")
            out.number = HUGE_VAL;
        else if (value->kind == JsonValue::Kind::String && value->text == "-inf")
            out.number = -HUGE_VAL;
        else
            return false;
        return true;
    }
    if (type->text == "string")
    {
        if (value->kind != JsonValue::Kind::String)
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
    JsonValue document;
    JsonReader reader(data, size);
    const bool valid = reader.ReadDocument(document) && document.kind == JsonValue::Kind::Object;

    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.clear();
    m_Changed = false;
    if (!valid)
        return false;
    for (const JsonValue& member : document.members)
    {
        HostDefaultsValue value;
        if (DecodeTypedValue(member, value))
            m_Values[member.name] = std::move(value);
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
