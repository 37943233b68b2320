#include "Kits/Host/HostJSONReader.h"

#include <cstdint>

namespace
{
class JSONReader
{
public:
    JSONReader(std::string_view text, HostJSONHandler& handler, int maxDepth)
        : m_Begin(text.data()), m_Cursor(text.data()), m_End(text.data() + text.size()), m_Handler(handler),
          m_MaxDepth(maxDepth)
    {
    }

    HostJSONReadResult ReadDocument()
    {
        HostJSONReadResult result;
        SkipSpace();
        if (m_Cursor == m_End)
        {
            result.empty = true;
            result.error = "empty document";
            return result;
        }
        result.ok = ReadValue(0);
        if (result.ok)
        {
            SkipSpace();
            if (m_Cursor != m_End)
                result.ok = Fail("text after the value");
        }
        if (!result.ok)
            result.error = m_Error;
        return result;
    }

private:
    bool Fail(const char* what)
    {
        if (m_Error.empty())
            m_Error = std::string(what) + " at offset " + std::to_string(m_Cursor - m_Begin);
        return false;
    }

    bool Stopped(bool goOn) { return goOn || Fail("stopped by the reader"); }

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

    bool ReadValue(int depth)
    {
        SkipSpace();
        if (m_Cursor == m_End)
            return Fail("unexpected end");
        switch (*m_Cursor)
        {
        case '{':
            return depth < m_MaxDepth ? ReadObject(depth) : Fail("nesting too deep");
        case '[':
            return depth < m_MaxDepth ? ReadArray(depth) : Fail("nesting too deep");
        case '"':
            return ReadString() && Stopped(m_Handler.String(m_Text));
        case 't':
            return Literal("true") ? Stopped(m_Handler.Boolean(true)) : Fail("unknown word");
        case 'f':
            return Literal("false") ? Stopped(m_Handler.Boolean(false)) : Fail("unknown word");
        case 'n':
            return Literal("null") ? Stopped(m_Handler.Null()) : Fail("unknown word");
        default:
            return ReadNumber();
        }
    }

    bool ReadObject(int depth)
    {
        ++m_Cursor;
        if (!Stopped(m_Handler.BeginObject()))
            return false;
        SkipSpace();
        if (m_Cursor < m_End && *m_Cursor == '}')
        {
            ++m_Cursor;
            return Stopped(m_Handler.EndObject());
        }
        for (;;)
        {
            SkipSpace();
            if (m_Cursor == m_End || *m_Cursor != '"')
                return Fail("expected a key");
            if (!ReadString() || !Stopped(m_Handler.Key(m_Text)))
                return false;
            SkipSpace();
            if (m_Cursor == m_End || *m_Cursor != ':')
                return Fail("expected ':'");
            ++m_Cursor;
            if (!ReadValue(depth + 1))
                return false;
            SkipSpace();
            if (m_Cursor < m_End && *m_Cursor == ',')
            {
                ++m_Cursor;
                continue;
            }
            if (m_Cursor < m_End && *m_Cursor == '}')
            {
                ++m_Cursor;
                return Stopped(m_Handler.EndObject());
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool ReadArray(int depth)
    {
        ++m_Cursor;
        if (!Stopped(m_Handler.BeginArray()))
            return false;
        SkipSpace();
        if (m_Cursor < m_End && *m_Cursor == ']')
        {
            ++m_Cursor;
            return Stopped(m_Handler.EndArray());
        }
        for (;;)
        {
            if (!ReadValue(depth + 1))
                return false;
            SkipSpace();
            if (m_Cursor < m_End && *m_Cursor == ',')
            {
                ++m_Cursor;
                continue;
            }
            if (m_Cursor < m_End && *m_Cursor == ']')
            {
                ++m_Cursor;
                return Stopped(m_Handler.EndArray());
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

    void AppendUtf8(uint32_t code)
    {
        std::string& out = m_Text;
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

    // Reads the string at the cursor into m_Text, which is reused from string to string.
    bool ReadString()
    {
        m_Text.clear();
        ++m_Cursor; // opening quote
        while (m_Cursor < m_End)
        {
            // Plain runs are copied whole: most text has no escapes.
            const char* run = m_Cursor;
            while (m_Cursor < m_End && *m_Cursor != '"' && *m_Cursor != '\\' &&
                   static_cast<unsigned char>(*m_Cursor) >= 0x20)
                ++m_Cursor;
            m_Text.append(run, m_Cursor);
            if (m_Cursor == m_End)
                break;
            const char c = *m_Cursor++;
            if (c == '"')
                return true;
            if (c != '\\')
            {
                --m_Cursor;
                return Fail("control character in a string");
            }
            if (m_Cursor == m_End)
                break;
            const char escape = *m_Cursor++;
            switch (escape)
            {
            case '"':
            case '\\':
            case '/':
                m_Text += escape;
                break;
            case 'b':
                m_Text += '\b';
                break;
            case 'f':
                m_Text += '\f';
                break;
            case 'n':
                m_Text += '\n';
                break;
            case 'r':
                m_Text += '\r';
                break;
            case 't':
                m_Text += '\t';
                break;
            case 'u':
            {
                uint32_t code = 0;
                if (!ReadHex4(code))
                    return false;
                // An unpaired surrogate becomes U+FFFD rather than failing the whole text:
                // the rest of it is still good.
                constexpr uint32_t kReplacementCharacter = 0xFFFD;
                if (code >= 0xD800 && code < 0xDC00)
                {
                    const char* afterHigh = m_Cursor;
                    uint32_t low = 0;
                    if (Literal("\\u") && ReadHex4(low) && low >= 0xDC00 && low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    else
                    {
                        m_Error.clear();
                        m_Cursor = afterHigh;
                        code = kReplacementCharacter;
                    }
                }
                else if (code >= 0xDC00 && code < 0xE000)
                    code = kReplacementCharacter;
                AppendUtf8(code);
                break;
            }
            default:
                return Fail("unknown escape");
            }
        }
        return Fail("unterminated string");
    }

    bool ReadNumber()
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
        if (m_Cursor < m_End && *m_Cursor == '.')
        {
            const char* fraction = ++m_Cursor;
            while (m_Cursor < m_End && *m_Cursor >= '0' && *m_Cursor <= '9')
                ++m_Cursor;
            if (m_Cursor == fraction)
                return Fail("bad number");
        }
        if (m_Cursor < m_End && (*m_Cursor == 'e' || *m_Cursor == 'E'))
        {
            ++m_Cursor;
            if (m_Cursor < m_End && (*m_Cursor == '+' || *m_Cursor == '-'))
                ++m_Cursor;
            const char* exponent = m_Cursor;
            while (m_Cursor < m_End && *m_Cursor >= '0' && *m_Cursor <= '9')
                ++m_Cursor;
            if (m_Cursor == exponent)
                return Fail("bad number");
        }
        return Stopped(m_Handler.Number(std::string_view(start, static_cast<size_t>(m_Cursor - start))));
    }

    const char* m_Begin;
    const char* m_Cursor;
    const char* m_End;
    HostJSONHandler& m_Handler;
    int m_MaxDepth;
    std::string m_Text;
    std::string m_Error;
};
} // namespace

HostJSONReadResult HostReadJSON(std::string_view text, HostJSONHandler& handler, int maxDepth)
{
    return JSONReader(text, handler, maxDepth).ReadDocument();
}
