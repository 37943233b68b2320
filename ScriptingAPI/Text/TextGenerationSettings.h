#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/TextEnums.h"

#include <cstdint>

namespace KestoEngine
{
struct Font;

// What a text generator lays a string out with.
struct TextGenerationSettings
{
    Font* font = nullptr;
    Color color;
    // 0: the font's own size.
    int32_t fontSize = 0;
    float lineSpacing = 0.0f;
    bool richText = false;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    bool updateBounds = false;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds = false;

    // Equal when the layout would be: colours by their 8-bit forms, floats approximately, the
    // font by engine-object equality. Whether characters outside the rectangle are generated
    // takes no part.
    bool Equals(const TextGenerationSettings& other) const;

private:
    static bool CompareColors(const Color& left, const Color& right);
    static bool CompareVector2(const Vector2& left, const Vector2& right);
};

void LinkTextGenerationSettingsClasses();
} // namespace KestoEngine
