#include "Tools/ServiceStandIn/JsonWriter.h"

namespace StandIn
{
std::string JsonQuoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            quoted.push_back('\\');
            quoted.push_back(c);
        }
        else if (c == '\n')
            quoted += "\\n";
        else if (byte < 0x20)
        {
            quoted += "\\u00";
            quoted.push_back(kHex[byte >> 4]);
            quoted.push_back(kHex[byte & 15]);
        }
        else
            quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

void JsonWriter::BeforeValue()
{
    if (m_AfterKey)
    {
        m_AfterKey = false;
        return;
    }
    if (!m_HasValue.empty())
    {
        if (m_HasValue.back())
            m_Text.push_back(',');
        m_HasValue.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    m_Text.push_back('{');
    m_HasValue.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    m_Text.push_back('}');
    m_HasValue.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    m_Text.push_back('[');
    m_HasValue.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    m_Text.push_back(']');
    m_HasValue.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    m_Text += JsonQuoted(key);
    m_Text.push_back(':');
    m_AfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    m_Text += JsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value)
{
    BeforeValue();
    m_Text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Boolean(bool value)
{
    BeforeValue();
    m_Text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json)
{
    BeforeValue();
    m_Text.append(json);
    return *this;
}
} // namespace StandIn
