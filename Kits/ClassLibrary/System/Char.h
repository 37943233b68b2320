#pragma once

// The members of System.Char the translated code calls: Unicode category tests and the
// invariant culture's case mapping of one UTF-16 unit.
namespace System::CharMembers
{
bool IsLetter(char16_t c);
bool IsUpper(char16_t c);
bool IsLower(char16_t c);
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
} // namespace System::CharMembers
