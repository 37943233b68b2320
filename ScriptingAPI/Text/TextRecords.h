#pragma once

#include "Kits/Lintra/LintraObject.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Text/TextEnums.h"

#include <cstddef>
#include <cstdint>

// The records text layout hands to scripts. The engine copies its own records into these
// byte for byte, so their layouts are fixed.
namespace KestoEngine
{
// A vertex of UI geometry (60 bytes): glyph quads, and every vertex graphics hand to a canvas
// renderer. Graphics start each vertex from a copy of simpleVert.
struct UIVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    static Color32 s_DefaultColor;
    static Vector4 s_DefaultTangent;
    static UIVertex simpleVert;

    // White, opaque, facing -z, tangent (1, 0, 0, -1).
    static void StaticConstructor();
    // simpleVert, with the statics set first when nothing has touched the type yet.
    static UIVertex GetSimpleVert();
};
static_assert(sizeof(UIVertex) == 60 && offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 &&
              offsetof(UIVertex, tangent) == 44);

// A character's cursor position (left edge, top of its line) and advance.
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth = 0.0f;
};
static_assert(sizeof(UICharInfo) == 12);

// A line's first character and its height in pixels.
struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
static_assert(sizeof(UILineInfo) == 8);

// A glyph of a font at a size and style: its place in the font texture (`uv`), its quad
// around the pen (`vert`) and its advance.
struct CharacterInfo
{
    int32_t index = 0;
    Rect uv;
    Rect vert;
    float width = 0.0f;
    int32_t size = 0;
    FontStyle style = FontStyle::Normal;
    bool flipped = false;
};
static_assert(offsetof(CharacterInfo, uv) == 4 && offsetof(CharacterInfo, vert) == 20 &&
              offsetof(CharacterInfo, width) == 36 && offsetof(CharacterInfo, size) == 40 &&
              offsetof(CharacterInfo, style) == 44 && offsetof(CharacterInfo, flipped) == 48);

void LinkTextRecordClasses();
} // namespace KestoEngine
