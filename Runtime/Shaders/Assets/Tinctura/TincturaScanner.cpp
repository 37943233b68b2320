#include "Runtime/Shaders/Assets/Tinctura/TincturaScanner.h"

#include <charconv>

namespace Tinctura
{
namespace
{
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

Token MakeError(int line, std::string message)
{
    Token token;
    token.kind = TokenKind::Error;
    token.text = std::move(message);
    token.line = line;
    return token;
}
} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerASCII(a[i]) != LowerASCII(b[i]))
            return false;
    return true;
}

bool Token::IsWord(std::string_view word) const
{
    return kind == TokenKind::Word && EqualsIgnoringCase(text, word);
}

Scanner::Scanner(std::string_view text) : m_Text(text)
{
    m_TooLong = text.size() > kMaxTextLength;
}

void Scanner::SkipSpaceAndComments(Token& error)
{
    while (m_Position < m_Text.size())
    {
        const char c = m_Text[m_Position];
        if (c == '\n')
        {
            ++m_Line;
            ++m_Position;
        }
        else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
            ++m_Position;
        else if (c == '/' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '/')
        {
            while (m_Position < m_Text.size() && m_Text[m_Position] != '\n')
                ++m_Position;
        }
        else if (c == '/' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '*')
        {
            const int startLine = m_Line;
            m_Position += 2;
            for (;;)
            {
                if (m_Position + 1 >= m_Text.size())
                {
                    m_Position = m_Text.size();
                    error = MakeError(startLine, "unterminated comment");
                    return;
                }
                if (m_Text[m_Position] == '*' && m_Text[m_Position + 1] == '/')
                {
                    m_Position += 2;
                    break;
                }
                if (m_Text[m_Position] == '\n')
                    ++m_Line;
                ++m_Position;
            }
        }
        else
            return;
    }
}

Token Scanner::Next()
{
    if (m_TooLong)
        return MakeError(1, "the text is longer than " + std::to_string(kMaxTextLength) + " bytes");
    Token error;
    SkipSpaceAndComments(error);
    if (error.kind == TokenKind::Error)
        return error;
    Token token;
    token.line = m_Line;
    if (m_Position >= m_Text.size())
        return token;
    const char c = m_Text[m_Position];
    if (c == '"')
        return ScanString();
    const bool signedNumber = c == '-' && m_Position + 1 < m_Text.size() &&
                              (IsDigit(m_Text[m_Position + 1]) || m_Text[m_Position + 1] == '.');
    if (IsDigit(c) || signedNumber || (c == '.' && m_Position + 1 < m_Text.size() && IsDigit(m_Text[m_Position + 1])))
        return ScanNumberOrWord();
    if (IsLetter(c))
    {
        const size_t start = m_Position;
        while (m_Position < m_Text.size() && (IsLetter(m_Text[m_Position]) || IsDigit(m_Text[m_Position])))
            ++m_Position;
        token.kind = TokenKind::Word;
        token.text.assign(m_Text.substr(start, m_Position - start));
        return token;
    }
    static constexpr std::string_view kSymbols = "{}()[],=*+-";
    if (kSymbols.find(c) != std::string_view::npos)
    {
        ++m_Position;
        token.kind = TokenKind::Symbol;
        token.text.assign(1, c);
        return token;
    }
    m_Position = m_Text.size();
    const unsigned code = static_cast<unsigned char>(c);
    return MakeError(m_Line, code >= 32 && code < 127 ? std::string("unexpected character '") + c + "'"
                                                      : "unexpected byte " + std::to_string(code));
}

Token Scanner::ScanString()
{
    Token token;
    token.kind = TokenKind::String;
    token.line = m_Line;
    ++m_Position;
    while (m_Position < m_Text.size())
    {
        const char c = m_Text[m_Position++];
        if (c == '"')
            return token;
        if (c == '\n')
            ++m_Line;
        if (c == '\\' && m_Position < m_Text.size())
        {
            const char escaped = m_Text[m_Position++];
            switch (escaped)
            {
            case 'n': token.text += '\n'; break;
            case 't': token.text += '\t'; break;
            case '"': token.text += '"'; break;
            case '\\': token.text += '\\'; break;
            default:
                token.text += '\\';
                token.text += escaped;
                if (escaped == '\n')
                    ++m_Line;
                break;
            }
            continue;
        }
        token.text += c;
    }
    m_Position = m_Text.size();
    return MakeError(token.line, "unterminated string");
}

Token Scanner::ScanNumberOrWord()
{
    Token token;
    token.line = m_Line;
    const size_t start = m_Position;
    if (m_Text[m_Position] == '-')
        ++m_Position;
    while (m_Position < m_Text.size() && IsDigit(m_Text[m_Position]))
        ++m_Position;
    if (m_Position < m_Text.size() && m_Text[m_Position] == '.')
    {
        ++m_Position;
        while (m_Position < m_Text.size() && IsDigit(m_Text[m_Position]))
            ++m_Position;
    }
    if (m_Position + 1 < m_Text.size() && (m_Text[m_Position] == 'e' || m_Text[m_Position] == 'E'))
    {
        size_t exponent = m_Position + 1;
        if (m_Text[exponent] == '-' || m_Text[exponent] == '+')
            ++exponent;
        if (exponent < m_Text.size() && IsDigit(m_Text[exponent]))
        {
            m_Position = exponent;
            while (m_Position < m_Text.size() && IsDigit(m_Text[m_Position]))
                ++m_Position;
        }
    }
    // "2D" and "3D": digits run into letters make a word.
    if (m_Position < m_Text.size() && IsLetter(m_Text[m_Position]))
    {
        while (m_Position < m_Text.size() && (IsLetter(m_Text[m_Position]) || IsDigit(m_Text[m_Position])))
            ++m_Position;
        token.kind = TokenKind::Word;
        token.text.assign(m_Text.substr(start, m_Position - start));
        return token;
    }
    token.kind = TokenKind::Number;
    token.text.assign(m_Text.substr(start, m_Position - start));
    std::from_chars(token.text.data(), token.text.data() + token.text.size(), token.number);
    return token;
}
} // namespace Tinctura
