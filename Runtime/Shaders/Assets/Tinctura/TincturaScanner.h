#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Splits shader text into words, quoted strings, numbers and punctuation, skipping white space
// and comments. Bounded: a text longer than kMaxTextLength gives one error token.
namespace Tinctura
{
constexpr size_t kMaxTextLength = 4u << 20;

enum class TokenKind : uint8_t
{
    Word,   // letters, digits and underscores not starting with a digit; also "2D" and "3D"
    String, // "..." with \" \\ \n \t escapes; may span lines
    Number,
    Symbol, // one of { } ( ) [ ] , = * + -
    End,
    Error, // the text is the message
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;
    double number = 0.0;
    int line = 1;

    bool IsSymbol(char symbol) const { return kind == TokenKind::Symbol && text.size() == 1 && text[0] == symbol; }
    // Words compare without regard to ASCII case.
    bool IsWord(std::string_view word) const;
};

class Scanner
{
public:
    explicit Scanner(std::string_view text);

    // The next token; End (then again End) at the end of the text, Error on bad input.
    Token Next();
    int GetLine() const { return m_Line; }

private:
    void SkipSpaceAndComments(Token& error);
    Token ScanString();
    Token ScanNumberOrWord();

    std::string_view m_Text;
    size_t m_Position = 0;
    int m_Line = 1;
    bool m_TooLong = false;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
} // namespace Tinctura
