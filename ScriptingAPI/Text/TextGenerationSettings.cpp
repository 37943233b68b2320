#include "ScriptingAPI/Text/TextGenerationSettings.h"

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(TextGenerationSettings, "KestoEngine.dll", "KestoEngine", "TextGenerationSettings", lintra::kClassPublic)
    LINTRA_FIELD(font, lintra::kFieldPublic)
    LINTRA_FIELD(color, lintra::kFieldPublic)
    LINTRA_FIELD(fontSize, lintra::kFieldPublic)
    LINTRA_FIELD(lineSpacing, lintra::kFieldPublic)
    LINTRA_FIELD(richText, lintra::kFieldPublic)
    LINTRA_FIELD(fontStyle, lintra::kFieldPublic)
    LINTRA_FIELD(textAnchor, lintra::kFieldPublic)
    LINTRA_FIELD(resizeTextForBestFit, lintra::kFieldPublic)
    LINTRA_FIELD(resizeTextMinSize, lintra::kFieldPublic)
    LINTRA_FIELD(resizeTextMaxSize, lintra::kFieldPublic)
    LINTRA_FIELD(updateBounds, lintra::kFieldPublic)
    LINTRA_FIELD(verticalOverflow, lintra::kFieldPublic)
    LINTRA_FIELD(horizontalOverflow, lintra::kFieldPublic)
    LINTRA_FIELD(generationExtents, lintra::kFieldPublic)
    LINTRA_FIELD(pivot, lintra::kFieldPublic)
    LINTRA_FIELD(generateOutOfBounds, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkTextGenerationSettingsClasses()
{
}

bool TextGenerationSettings::CompareColors(const Color& left, const Color& right)
{
    const Color32 a(left);
    const Color32 b(right);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool TextGenerationSettings::CompareVector2(const Vector2& left, const Vector2& right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}

bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const
{
    // The order is the one scripts see: the first difference ends the comparison.
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize &&
           Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle &&
           richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
           Object::op_Equality(font, other.font);
}
} // namespace KestoEngine
