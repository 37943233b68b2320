#include "Kits/Host/HostBundlePropertyList.h"

#include "Kits/Host/HostJSONReader.h"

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

// Builds the property list from the reader's events. JSON null is dropped with its member or
// element, so a value is only attached once it turns out not to be null.
class PropertyListBuilder : public HostJSONHandler
{
public:
    HostPropertyListValue root;
    bool rootIsNull = false;

    bool BeginObject() override { return Open(HostPropertyListValue::Kind::Dictionary); }
    bool BeginArray() override { return Open(HostPropertyListValue::Kind::Array); }
    bool EndObject() override { return Close(); }
    bool EndArray() override { return Close(); }
    bool Key(std::string_view key) override
    {
        m_Open.back().key.assign(key);
        return true;
    }
    bool String(std::string_view text) override
    {
        HostPropertyListValue value;
        value.kind = HostPropertyListValue::Kind::String;
        value.text.assign(text);
        return Attach(std::move(value));
    }
    bool Boolean(bool boolean) override { return Attach(HostPropertyListValue::MakeBoolean(boolean)); }
    bool Null() override
    {
        if (m_Open.empty())
            rootIsNull = true;
        return true;
    }
    bool Number(std::string_view text) override { return Attach(ReadNumber(text)); }

private:
    struct OpenValue
    {
        HostPropertyListValue value;
        std::string key;
    };

    bool Open(HostPropertyListValue::Kind kind)
    {
        m_Open.emplace_back();
        m_Open.back().value.kind = kind;
        return true;
    }

    bool Close()
    {
        HostPropertyListValue value = std::move(m_Open.back().value);
        m_Open.pop_back();
        return Attach(std::move(value));
    }

    bool Attach(HostPropertyListValue value)
    {
        if (m_Open.empty())
        {
            root = std::move(value);
            return true;
        }
        OpenValue& parent = m_Open.back();
        if (parent.value.kind == HostPropertyListValue::Kind::Array)
            parent.value.elements.push_back(std::move(value));
        else
            parent.value.members[parent.key] = std::move(value);
        return true;
    }

    static HostPropertyListValue ReadNumber(std::string_view text)
    {
        HostPropertyListValue value;
        const char* start = text.data();
        const char* end = start + text.size();
        if (text.find_first_of(".eE") == std::string_view::npos)
        {
            int64_t integer = 0;
            const std::from_chars_result parsed = std::from_chars(start, end, integer);
            if (parsed.ec == std::errc() && parsed.ptr == end)
                return HostPropertyListValue::MakeInteger(integer);
        }
        // Out-of-range whole numbers become reals, as a property list would store them. The
        // parse ignores the process locale, and magnitudes beyond a double saturate.
        value.kind = HostPropertyListValue::Kind::Real;
        const std::from_chars_result parsed = std::from_chars(start, end, value.real);
        if (parsed.ec == std::errc::result_out_of_range)
        {
            const char* exponent = start;
            while (exponent < end && *exponent != 'e' && *exponent != 'E')
                ++exponent;
            const char* integral = *start == '-' ? start + 1 : start;
            const bool tiny = (exponent + 1 < end && exponent[1] == '-') || (exponent == end && *integral == '0');
            value.real = (*start == '-' ? -1.0 : 1.0) * (tiny ? 0.0 : HUGE_VAL);
        }
        return value;
    }

    std::vector<OpenValue> m_Open;
};
} // namespace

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
    PropertyListBuilder builder;
    const HostJSONReadResult read = HostReadJSON(std::string_view(data != nullptr ? data : "", size), builder, kMaxDepth);
    if (!read.ok)
    {
        error = read.error;
        return false;
    }
    if (builder.rootIsNull)
    {
        error = "the document is null";
        return false;
    }
    HostPropertyListValue value = std::move(builder.root);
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
