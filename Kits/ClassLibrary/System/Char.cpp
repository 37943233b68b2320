#include "Kits/ClassLibrary/System/Char.h"

#include <unicode/uchar.h>

namespace System::CharMembers
{
// A lone surrogate unit is no letter, as the class library has it.
bool IsLetter(char16_t c)
{
    return u_isalpha(static_cast<UChar32>(c)) != 0;
}

bool IsUpper(char16_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_UPPERCASE_LETTER;
}

bool IsLower(char16_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_LOWERCASE_LETTER;
}

char16_t ToUpper(char16_t c)
{
    return static_cast<char16_t>(u_toupper(static_cast<UChar32>(c)));
}

char16_t ToLower(char16_t c)
{
    return static_cast<char16_t>(u_tolower(static_cast<UChar32>(c)));
}
} // namespace System::CharMembers
