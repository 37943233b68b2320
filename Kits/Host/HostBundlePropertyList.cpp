#include "Kits/Host/HostBundlePropertyList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace
{
// Hostile files must not exhaust the stack.
constexpr int kMaxDepth = 64;

class PropertyListReader
{
public:
    PropertyListReader(const char* data, size_t size) : m_Begin(data), m_Cursor(data), m_End(data + size) {}

    bool ReadDocument(HostPropertyListValue& value, bool& isNull)
    {
        if (!ReadValue(value, isNull, 0))
            return false;
        SkipSpace();
        if (m_Cursor != m_End)
            return Fail("text after the value");
        return true;
    }

    const std::string& GetError() const { return m_Error; }

private:
    bool Fail(const char* what)
    {
        if (m_Error.empty())
            m_Error = std::string(what) + " at offset " + std::to_string(m_Cursor - m_Begin);
        return false;
    }

    void SkipSpace()
    {
        while (m_Cursor < m_End && (*m_Cursor == ' ' || *m_Cursor == '\t' || *m_Cursor == '\n' || *m_Cursor == '\r'))
            ++m_Cursor;
    }

    bool Literal(std::string_view word)
    {
        if (static_cast<size_t>(m_End - m_Cursor) < word.size() || std::string_view(m_Cursor, word.size()) != word)
            return false;
        m_Cursor += word.size();
        return true;
    }

    bool ReadValue(HostPropertyListValue& value, bool& isNull, int depth)
    {
        if (depth >= kMaxDepth)
            return Fail("nesting too deep");
        isNull = false;
        SkipSpace();
        if (m_Cursor == m_End)
            return Fail("unexpected end");
        switch (*m_Cursor)
        {
        case '{':
            return ReadDictionary(value, depth);
        case '[':
            return ReadArray(value, depth);
        case '"':
            value.kind = HostPropertyListValue::Kind::String;
            return ReadString(value.text);
        case 't':
        case 'f':
            value.kind = HostPropertyListValue::Kind::Boolean;
            value.boolean = *m_Cursor == 't';
            if (Literal(value.boolean ? "true" : "false"))
                return true;
            return Fail("unknown word");
        case 'n':
            isNull = true;
            if (Literal("null"))
                return true;
            return Fail("unknown word");
        default:
            return ReadNumber(value);
        }
    }

    bool ReadDictionary(HostPropertyListValue& value, int depth)
    {
        value.kind = HostPropertyListValue::Kind::Dictionary;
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
            if (m_Cursor == m_End || *m_Cursor != '"')
                return Fail("expected a key");
            if (!ReadString(key))
                return false;
            SkipSpace();
            if (m_Cursor == m_End || *m_Cursor != ':')
                return Fail("expected ':'");
            ++m_Cursor;
            HostPropertyListValue member;
            bool isNull = false;
            if (!ReadValue(member, isNull, depth + 1))
                return false;
            if (!isNull)
                value.members[key] = std::move(member);
            SkipSpace();
            if (m_Cursor < m_End && *m_Cursor == ',')
            {
                ++m_Cursor;
                continue;
            }
            if (m_Cursor < m_End && *m_Cursor == '}')
            {
                ++m_Cursor;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool ReadArray(HostPropertyListValue& value, int depth)
    {
        value.kind = HostPropertyListValue::Kind::Array;
        ++m_Cursor;
        SkipSpace();
        if (m_Cursor < m_End && *m_Cursor == ']')
        {
            ++m_Cursor;
            return true;
        }
        for (;;)
        {
            HostPropertyListValue element;
            bool isNull = false;
            if (!ReadValue(element, isNull, depth + 1))
                return false;
            if (!isNull)
                value.elements.push_back(std::move(element));
            SkipSpace();
            if (m_Cursor < m_End && *m_Cursor == ',')
            {
                ++m_Cursor;
                continue;
            }
            if (m_Cursor < m_End && *m_Cursor == ']')
            {
                ++m_Cursor;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    bool ReadHex4(uint32_t& code)
    {
        if (m_End - m_Cursor < 4)
            return Fail("short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i, ++m_Cursor)
        {
            const char c = *m_Cursor;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("bad \\u escape");
        }
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool ReadString(std::string& out)
    {
        ++m_Cursor; // opening quote
        while (m_Cursor < m_End)
        {
            const char c = *m_Cursor++;
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("control character in a string");
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (m_Cursor == m_End)
                break;
            const char escape = *m_Cursor++;
            switch (escape)
            {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
            {
                uint32_t code = 0;
                if (!ReadHex4(code))
                    return false;
                // An unpaired surrogate becomes U+FFFD rather than failing the whole file:
                // the rest of the text is still good.
                constexpr uint32_t kReplacementCharacter = 0xFFFD;
                if (code >= 0xD800 && code < 0xDC00)
                {
                    const char* afterHigh = m_Cursor;
                    uint32_t low = 0;
                    if (Literal("\\u") && ReadHex4(low) && low >= 0xDC00 && low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                    {
                        m_Cursor = afterHigh;
                        code = kReplacementCharacter;
                    }
                }
                else if (code >= 0xDC00 && code < 0xE000)
                    code = kReplacementCharacter;
                AppendUtf8(out, code);
                break;
            }
            default:
                return Fail("unknown escape");
            }
        }
        return Fail("unterminated string");
    }

    bool ReadNumber(HostPropertyListValue& value)
    {
        const char* start = m_Cursor;
        if (m_Cursor < m_End && *m_Cursor == '-')
            ++m_Cursor;
        const char* digits = m_Cursor;
        while (m_Cursor < m_End && *m_Cursor >= '0' && *m_Cursor <= '9')
            ++m_Cursor;
        if (m_Cursor == digits)
            return Fail("expected a value");
        if (*digits == '0' && m_Cursor - digits > 1)
            return Fail("leading zero");
        bool whole = true;
        if (m_Cursor < m_End && *m_Cursor == '.')
        {
            whole = false;
            const char* fraction = ++m_Cursor;
            while (m_Cursor < m_End && *m_Cursor >= '0' && *m_Cursor <= '9')
                ++m_Cursor;
            if (m_Cursor == fraction)
                return Fail("bad number");
        }
        if (m_Cursor < m_End && (*m_Cursor == 'e' || *m_Cursor == 'E'))
        {
            whole = false;
            ++m_Cursor;
            if (m_Cursor < m_End && (*m_Cursor == '+' || *m_Cursor == '-'))
                ++m_Cursor;
            const char* exponent = m_Cursor;
            while (m_Cursor < m_End && *m_Cursor >= '0' && *m_Cursor <= '9')
                ++m_Cursor;
            if (m_Cursor == exponent)
                return Fail("bad number");
        }
        if (whole)
        {
            int64_t integer = 0;
            const std::from_chars_result parsed = std::from_chars(start, m_Cursor, integer);
            if (parsed.ec == std::errc() && parsed.ptr == m_Cursor)
            {
                value.kind = HostPropertyListValue::Kind::Integer;
                value.integer = integer;
                return true;
            }
        }
        // Out-of-range whole numbers become reals, as a property list would store them. The
        // parse ignores the process locale, and magnitudes beyond a double saturate.
        value.kind = HostPropertyListValue::Kind::Real;
        const std::from_chars_result parsed = std::from_chars(start, m_Cursor, value.real);
        if (parsed.ec == std::errc::result_out_of_range)
        {
            const char* exponent = start;
            while (exponent < m_Cursor && *exponent != 'e' && *exponent != 'E')
                ++exponent;
            const char* integral = *start == '-' ? start + 1 : start;
            const bool tiny = (exponent + 1 < m_Cursor && exponent[1] == '-') || (exponent == m_Cursor && *integral == '0');
            value.real = (*start == '-' ? -1.0 : 1.0) * (tiny ? 0.0 : HUGE_VAL);
        }
        else if (parsed.ec != std::errc())
            return Fail("bad number");
        return true;
    }

    const char* m_Begin;
    const char* m_Cursor;
    const char* m_End;
    std::string m_Error;
};
}

HostPropertyListValue HostPropertyListValue::MakeString(std::string value)
{
    HostPropertyListValue result;
    result.kind = Kind::String;
    result.text = std::move(value);
    return result;
}

HostPropertyListValue HostPropertyListValue::MakeBoolean(bool value)
{
    HostPropertyListValue result;
    result.kind = Kind::Boolean;
    result.boolean = value;
    return result;
}

HostPropertyListValue HostPropertyListValue::MakeInteger(int64_t value)
{
    HostPropertyListValue result;
    result.kind = Kind::Integer;
    result.integer = value;
    return result;
}

const HostPropertyListValue* HostPropertyListValue::Find(const std::string& key) const
{
    if (kind != Kind::Dictionary)
        return nullptr;
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
}

bool HostParsePropertyListJSON(const char* data, size_t size, HostPropertyListValue& result, std::string& error)
{
    result = HostPropertyListValue();
    error.clear();
    if (data == nullptr && size != 0)
    {
        error = "no data";
        return false;
    }
    PropertyListReader reader(data, size);
    HostPropertyListValue value;
    bool isNull = false;
    if (!reader.ReadDocument(value, isNull))
    {
        error = reader.GetError();
        return false;
    }
    if (isNull)
    {
        error = "the document is null";
        return false;
    }
    result = std::move(value);
    return true;
}

namespace
{
void AppendJSONString(const std::string& text, std::string& out)
{
    out += '"';
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (byte < 0x20)
        {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
        else
            out += c;
    }
    out += '"';
}

void AppendJSON(const HostPropertyListValue& value, int depth, std::string& out)
{
    const std::string indent(static_cast<size_t>(depth + 1) * 4, ' ');
    const std::string closingIndent(static_cast<size_t>(depth) * 4, ' ');
    switch (value.kind)
    {
    case HostPropertyListValue::Kind::Boolean:
        out += value.boolean ? "true" : "false";
        break;
    case HostPropertyListValue::Kind::Integer:
        out += std::to_string(value.integer);
        break;
    case HostPropertyListValue::Kind::Real:
    {
        if (!std::isfinite(value.real))
        {
            out += "null";
            break;
        }
        char buffer[32];
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof(buffer), value.real);
        std::string number(buffer, written.ptr);
        // A whole number would read back as an integer.
        if (number.find_first_of(".eE") == std::string::npos)
            number += ".0";
        out += number;
        break;
    }
    case HostPropertyListValue::Kind::String:
        AppendJSONString(value.text, out);
        break;
    case HostPropertyListValue::Kind::Array:
        if (value.elements.empty())
        {
            out += "[]";
            break;
        }
        out += "[\n";
        for (size_t i = 0; i < value.elements.size(); ++i)
        {
            out += indent;
            AppendJSON(value.elements[i], depth + 1, out);
            out += i + 1 < value.elements.size() ? ",\n" : "\n";
        }
        out += closingIndent + "]";
        break;
    case HostPropertyListValue::Kind::Dictionary:
    {
        if (value.members.empty())
        {
            out += "{}";
            break;
        }
        out += "{\n";
        size_t left = value.members.size();
        for (const auto& [key, member] : value.members)
        {
            out += indent;
            AppendJSONString(key, out);
            out += ": ";
            AppendJSON(member, depth + 1, out);
            out += --left > 0 ? ",\n" : "\n";
        }
        out += closingIndent + "}";
        break;
    }
    }
}
} // namespace

std::string HostWritePropertyListJSON(const HostPropertyListValue& value)
{
    std::string out;
    AppendJSON(value, 0, out);
    out += '\n';
    return out;
}
