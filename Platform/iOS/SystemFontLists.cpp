#include "Platform/iOS/SystemFontLists.h"

#include "Platform/iOS/iPhoneInfo.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace
{
constexpr size_t kListCount = 4;

struct SystemFontFile
{
    const char* fileKey;
    // Faces per list A, B, C, D; 0 when the list lacks the file.
    int32_t faceCounts[kListCount];
};

constexpr SystemFontFile kFiles[] = {
    {"AcademyEngraved", {1, 1, 1, 1}},
    {"AlNile", {2, 2, 4, 4}},
    {"AmericanTypewriter", {0, 0, 0, 6}},
    {"AppleColorEmoji@2x", {1, 1, 1, 0}},
    {"AppleColorEmoji_1x", {0, 0, 0, 1}},
    {"AppleColorEmoji_2x", {0, 0, 0, 1}},
    {"AppleGothic", {1, 1, 1, 1}},
    {"AppleSDGothicNeo-Bold", {0, 1, 1, 1}},
    {"AppleSDGothicNeo-Light", {1, 1, 1, 1}},
    {"AppleSDGothicNeo-Medium", {0, 1, 1, 1}},
    {"AppleSDGothicNeo-Regular", {1, 1, 1, 1}},
    {"AppleSDGothicNeo-SemiBold", {1, 1, 1, 1}},
    {"AppleSDGothicNeo-Thin", {1, 1, 1, 1}},
    {"AppleSDGothicNeo-UltraLight", {0, 1, 1, 0}},
    {"AppleSDGothicNeoBold", {1, 0, 0, 0}},
    {"AppleSDGothicNeoMedium", {1, 0, 0, 0}},
    {"Arial", {1, 1, 1, 1}},
    {"ArialBold", {1, 1, 1, 1}},
    {"ArialBoldItalic", {1, 1, 1, 1}},
    {"ArialHB", {3, 3, 3, 3}},
    {"ArialItalic", {1, 1, 1, 1}},
    {"ArialRoundedMTBold", {1, 1, 1, 1}},
    {"Avenir", {0, 0, 0, 12}},
    {"AvenirNext", {0, 0, 0, 12}},
    {"AvenirNextCondensed", {0, 0, 0, 12}},
    {"BanglaSangamMN", {2, 2, 2, 2}},
    {"Baskerville", {0, 0, 0, 6}},
    {"Bodoni-Ornaments", {0, 0, 0, 1}},
    {"Bodoni72", {0, 0, 0, 3}},
    {"Bodoni72-Book-SmallCaps", {0, 0, 0, 1}},
    {"Bodoni72-OldStyle", {0, 0, 0, 3}},
    {"BradleyHand-Bold", {0, 0, 0, 1}},
    {"ChalkboardSE", {0, 0, 0, 3}},
    {"Chalkduster", {1, 1, 1, 1}},
    {"Cochin", {0, 0, 0, 4}},
    {"Copperplate", {3, 3, 3, 3}},
    {"Courier", {0, 0, 0, 4}},
    {"CourierNew", {1, 1, 1, 1}},
    {"CourierNewBold", {1, 1, 1, 1}},
    {"CourierNewBoldItalic", {1, 1, 1, 1}},
    {"CourierNewItalic", {1, 1, 1, 1}},
    {"Damascus", {4, 4, 10, 10}},
    {"DB_LCD_Temp-Black", {1, 1, 1, 1}},
    {"DevanagariSangamMN", {2, 2, 2, 2}},
    {"Didot", {0, 0, 0, 3}},
    {"DINAlternate-bold", {1, 1, 1, 1}},
    {"DINCondensed-bold", {1, 1, 1, 1}},
    {"EuphemiaCAS", {3, 3, 3, 3}},
    {"Fallback", {1, 1, 1, 1}},
    {"Farah", {1, 1, 2, 2}},
    {"Futura", {0, 0, 0, 4}},
    {"GeezaPro", {1, 1, 7, 7}},
    {"GeezaProBold", {1, 1, 0, 0}},
    {"GeezaProLight", {1, 1, 0, 0}},
    {"Georgia", {1, 1, 1, 1}},
    {"GeorgiaBold", {1, 1, 1, 1}},
    {"GeorgiaBoldItalic", {1, 1, 1, 1}},
    {"GeorgiaItalic", {1, 1, 1, 1}},
    {"GillSans", {0, 0, 0, 6}},
    {"GujaratiSangamMN", {2, 2, 2, 2}},
    {"GurmukhiMN", {2, 2, 2, 2}},
    {"_H_AmericanTypewriter", {6, 6, 6, 0}},
    {"_H_Avenir", {12, 12, 12, 0}},
    {"_H_AvenirNext", {12, 12, 12, 0}},
    {"_H_AvenirNextCondensed", {12, 12, 12, 0}},
    {"_H_Baskerville", {6, 6, 6, 0}},
    {"_H_Bodoni-Ornaments", {1, 1, 1, 0}},
    {"_H_Bodoni72", {3, 3, 3, 0}},
    {"_H_Bodoni72-Book-SmallCaps", {1, 1, 1, 0}},
    {"_H_Bodoni72-OldStyle", {3, 3, 3, 0}},
    {"_H_BradleyHand-Bold", {1, 1, 1, 0}},
    {"_H_ChalkboardSE", {3, 3, 3, 0}},
    {"_H_Cochin", {4, 4, 4, 0}},
    {"_H_Courier", {4, 4, 4, 0}},
    {"_H_Didot", {3, 3, 3, 0}},
    {"_H_Futura", {4, 4, 4, 0}},
    {"_H_GillSans", {6, 6, 6, 0}},
    {"_H_Helvetica", {8, 8, 8, 0}},
    {"_H_HelveticaNeue", {12, 13, 13, 0}},
    {"_H_HelveticaNeueExtras", {2, 3, 3, 0}},
    {"_H_HelveticaNeueInterface", {7, 6, 6, 0}},
    {"_H_HelveticaNeueLights", {8, 9, 9, 0}},
    {"_H_HoeflerText", {4, 4, 4, 0}},
    {"_H_Marion", {3, 3, 3, 0}},
    {"_H_MarkerFeltThin", {1, 1, 1, 0}},
    {"_H_MarkerFeltWide", {1, 1, 1, 0}},
    {"_H_Menlo", {4, 4, 4, 0}},
    {"_H_Noteworthy", {2, 2, 2, 0}},
    {"_H_Optima", {5, 5, 5, 0}},
    {"_H_Palatino", {4, 4, 4, 0}},
    {"_H_PartyLET", {1, 1, 1, 0}},
    {"_H_SnellRoundhand", {3, 3, 3, 0}},
    {"_H_ZapfDingbats", {1, 1, 1, 0}},
    {"Helvetica", {0, 0, 0, 8}},
    {"HelveticaNeue", {0, 0, 0, 13}},
    {"HelveticaNeueExtras", {0, 0, 0, 3}},
    {"HelveticaNeueInterface", {0, 0, 0, 6}},
    {"HelveticaNeueLights", {0, 0, 0, 9}},
    {"HiraginoKakuGothicW1", {1, 1, 1, 1}},
    {"HiraginoKakuGothicW2", {1, 1, 1, 1}},
    {"HiraginoKakuGothicW3", {1, 1, 1, 1}},
    {"HiraginoKakuGothicW6", {1, 1, 1, 1}},
    {"HiraginoMinchoProNW3", {1, 1, 1, 1}},
    {"HiraginoMinchoProNW6", {1, 1, 1, 1}},
    {"HKGPW3UI", {1, 1, 1, 1}},
    {"HoeflerText", {0, 0, 0, 4}},
    {"IowanOldStyle", {4, 4, 4, 4}},
    {"Kailasa", {2, 2, 2, 2}},
    {"KannadaSangamMN", {2, 2, 2, 2}},
    {"Keycaps", {4, 4, 8, 8}},
    {"KeycapsPad", {2, 2, 2, 2}},
    {"KhmerSangamMN", {0, 1, 1, 1}},
    {"Kohinoor", {0, 1, 1, 1}},
    {"LaoSangamMN", {0, 1, 1, 1}},
    {"LastResort", {1, 1, 1, 1}},
    {"LockClock", {1, 1, 1, 1}},
    {"MalayalamSangamMN", {2, 2, 2, 2}},
    {"Marion", {0, 0, 0, 3}},
    {"MarkerFeltThin", {0, 0, 0, 1}},
    {"MarkerFeltWide", {0, 0, 0, 1}},
    {"Menlo", {0, 0, 0, 4}},
    {"Mishafi", {1, 1, 1, 1}},
    {"Noteworthy", {0, 0, 0, 2}},
    {"Optima", {0, 0, 0, 5}},
    {"OriyaSangamMN", {2, 2, 2, 2}},
    {"Palatino", {0, 0, 0, 4}},
    {"Papyrus", {2, 2, 2, 2}},
    {"PartyLET", {0, 0, 0, 1}},
    {"PhoneKeyCaps", {1, 1, 1, 1}},
    {"PhoneKeyCapsThree", {1, 1, 1, 1}},
    {"PhoneKeyCapsTwo", {1, 1, 1, 1}},
    {"PhonepadTwo", {1, 1, 1, 1}},
    {"SanFranciscoDisplay-Black", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Bold", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Heavy", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Light", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Medium", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Regular", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Semibold", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Thin", {0, 0, 0, 1}},
    {"SanFranciscoDisplay-Ultralight", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Black", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Bold", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Heavy", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Light", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Medium", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Regular", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Semibold", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Thin", {0, 0, 0, 1}},
    {"SanFranciscoRounded-Ultralight", {0, 0, 0, 1}},
    {"SanFranciscoText-Bold", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldG1", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldG2", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldG3", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldItalicG1", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldItalicG2", {0, 0, 0, 1}},
    {"SanFranciscoText-BoldItalicG3", {0, 0, 0, 1}},
    {"SanFranciscoText-Heavy", {0, 0, 0, 1}},
    {"SanFranciscoText-HeavyItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-Light", {0, 0, 0, 1}},
    {"SanFranciscoText-LightItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-Medium", {0, 0, 0, 1}},
    {"SanFranciscoText-MediumItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-Regular", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularG1", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularG2", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularG3", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularItalicG1", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularItalicG2", {0, 0, 0, 1}},
    {"SanFranciscoText-RegularItalicG3", {0, 0, 0, 1}},
    {"SanFranciscoText-Semibold", {0, 0, 0, 1}},
    {"SanFranciscoText-SemiboldItalic", {0, 0, 0, 1}},
    {"SanFranciscoText-Thin", {0, 0, 0, 1}},
    {"SanFranciscoText-ThinItalic", {0, 0, 0, 1}},
    {"Savoye", {2, 2, 2, 2}},
    {"SinhalaSangamMN", {2, 2, 2, 2}},
    {"SnellRoundhand", {0, 0, 0, 3}},
    {"STHeiti-Light", {10, 5, 5, 5}},
    {"STHeiti-Medium", {10, 5, 5, 5}},
    {"STHeiti-Thin", {5, 5, 5, 5}},
    {"STHeiti-UltraLight", {5, 5, 5, 5}},
    {"SukhumvitSetUI", {3, 3, 3, 3}},
    {"SuperClarendon", {8, 8, 8, 8}},
    {"Symbol", {1, 1, 1, 1}},
    {"TamilSangamMN", {2, 2, 2, 2}},
    {"TeluguSangamMN", {2, 2, 2, 2}},
    {"Thonburi", {3, 3, 3, 3}},
    {"TimesNewRoman", {1, 1, 1, 1}},
    {"TimesNewRomanBold", {1, 1, 1, 1}},
    {"TimesNewRomanBoldItalic", {1, 1, 1, 1}},
    {"TimesNewRomanItalic", {1, 1, 1, 1}},
    {"TrebuchetMS", {1, 1, 1, 1}},
    {"TrebuchetMSBold", {1, 1, 1, 1}},
    {"TrebuchetMSBoldItalic", {1, 1, 1, 1}},
    {"TrebuchetMSItalic", {1, 1, 1, 1}},
    {"Verdana", {1, 1, 1, 1}},
    {"VerdanaBold", {1, 1, 1, 1}},
    {"VerdanaBoldItalic", {1, 1, 1, 1}},
    {"VerdanaItalic", {1, 1, 1, 1}},
    {"ZapfDingbats", {0, 0, 0, 1}},
    {"Zapfino", {1, 1, 1, 1}},
};

// Faces whose names and flags were read from the platform's files; the others get the
// placeholder of the header. They apply to every list that holds the face.
constexpr SystemFontRow kKnownFaces[] = {
    {"AcademyEngraved", 0, {"Academy Engraved LET", "Plain", 0, 2073}},
    {"AlNile", 0, {"Al Nile", "Regular", 0, 2073}},
    {"AlNile", 1, {"Al Nile", "Bold", 2, 2073}},
    {"AlNile", 2, {".Al Nile PUA", "Regular", 0, 2073}},
    {"AlNile", 3, {".Al Nile PUA", "Bold", 2, 2073}},
    {"AppleColorEmoji_2x", 0, {"Apple Color Emoji", "Regular", 0, 2105}},
    {"AppleGothic", 0, {"AppleGothic", "Regular", 0, 537}},
    {"AppleSDGothicNeo-Bold", 0, {"Apple SD Gothic Neo", "Bold", 0, 57}},
    {"Arial", 0, {"Arial", "Regular", 0, 2137}},
    {"ArialItalic", 0, {"Arial", "Italic", 1, 2137}},
    {"ArialBoldItalic", 0, {"Arial", "Bold Italic", 3, 2137}},
    {"Courier", 3, {"Courier", "Bold Oblique", 3, 2073}},
    {"HelveticaNeue", 10, {"Helvetica Neue", "Medium Italic", 0, 2137}},
    {"HelveticaNeue", 11, {".Helvetica Neue Interface", "Bold", 2, 2137}},
    {"Keycaps", 3, {".Keycaps", "Popups", 2, 2137}},
    {"Menlo", 0, {"Menlo", "Regular", 0, 2077}},
    {"_H_Helvetica", 6, {".Helvetica Light", "Regular", 0, 2137}},
};

constexpr int32_t kPlaceholderFaceFlags = 2137;

constexpr SystemFontFace FaceOf(const char* fileKey, int32_t faceIndex)
{
    for (const SystemFontRow& known : kKnownFaces)
    {
        if (known.faceIndex == faceIndex && std::string_view(known.fileKey) == fileKey)
            return known.face;
    }
    return {fileKey, "Regular", 0, kPlaceholderFaceFlags};
}

constexpr size_t RowCount(size_t list)
{
    size_t count = 0;
    for (const SystemFontFile& file : kFiles)
        count += static_cast<size_t>(file.faceCounts[list]);
    return count;
}

// Compiled-in rows: building the table copies pointers and allocates only its nodes and keys.
template <size_t List>
constexpr std::array<SystemFontRow, RowCount(List)> MakeRows()
{
    std::array<SystemFontRow, RowCount(List)> rows{};
    size_t next = 0;
    for (const SystemFontFile& file : kFiles)
    {
        for (int32_t face = 0; face < file.faceCounts[List]; ++face)
            rows[next++] = {file.fileKey, face, FaceOf(file.fileKey, face)};
    }
    return rows;
}

constexpr auto kListA = MakeRows<0>();
constexpr auto kListB = MakeRows<1>();
constexpr auto kListC = MakeRows<2>();
constexpr auto kListD = MakeRows<3>();
} // namespace

SystemFontList SystemFontListForVersion(const std::string& systemVersion)
{
    if (CompareSystemVersions(systemVersion, "8.0") < 0)
        return SystemFontList::A;
    if (CompareSystemVersions(systemVersion, "8.1") < 0)
        return SystemFontList::B;
    if (CompareSystemVersions(systemVersion, "8.2") < 0)
        return SystemFontList::C;
    return SystemFontList::D;
}

std::span<const SystemFontRow> GetSystemFontListRows(SystemFontList list)
{
    switch (list)
    {
    case SystemFontList::A:
        return kListA;
    case SystemFontList::B:
        return kListB;
    case SystemFontList::C:
        return kListC;
    case SystemFontList::D:
        break;
    }
    return kListD;
}

std::span<const SystemFontRow> GetRunningSystemFontRows()
{
    const char* version = GetSystemVersion();
    return GetSystemFontListRows(SystemFontListForVersion(version != nullptr ? version : ""));
}
