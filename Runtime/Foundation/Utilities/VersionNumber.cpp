#include "Runtime/Foundation/Utilities/VersionNumber.h"

namespace
{
constexpr uint32_t DigitValue(char c)
{
    return c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0;
}

constexpr uint32_t ReleaseType(char letter)
{
    switch (letter)
    {
    case 'd': case 'D': return 0x2;
    case 'a': case 'A': return 0x4;
    case 'b': case 'B': return 0x6;
    case 'f': case 'F': case 'r': case 'R': return 0x8;
    case 'p': case 'P': return 0xA;
    default: return 0;
    }
}

constexpr uint32_t kReleaseTypeFinal = 0x8;
} // namespace

uint32_t ParseVersionNumber(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;

    uint32_t majorTens = 0;
    uint32_t majorUnits = DigitValue(text[0]);
    const char* p = text + 1;
    // A second digit other than 9 makes a two-digit major version.
    if (*p >= '0' && *p <= '8')
    {
        majorTens = majorUnits;
        majorUnits = DigitValue(*p);
        ++p;
    }

    uint32_t minor = 0;
    uint32_t patch = 0;
    uint32_t type = kReleaseTypeFinal;
    uint32_t build = 0;
    bool ended = false;
    uint32_t* const dotted[] = {&minor, &patch};
    for (uint32_t* field : dotted)
    {
        if (*p != '.')
            break;
        if (p[1] == '\0')
        {
            ended = true;
            break;
        }
        *field = DigitValue(p[1]);
        p += 2;
    }
    if (!ended && *p != '\0')
    {
        type = ReleaseType(*p++);
        for (int i = 0; i < 3 && *p >= '0' && *p <= '9'; ++i)
            build = build * 10 + DigitValue(*p++);
    }

    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | (type << 12) |
           ((build / 100) << 8) | (((build / 10) % 10) << 4) | (build % 10);
}
