#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace KestoEngine
{
struct Texture2D;

// A sprite: a rectangle of a texture with its border and scale, as the UI's images read it.
struct Sprite : Object
{
    LINTRA_OBJECT(Sprite, Object)
    void ctor();

    Rect get_rect();
    float get_pixelsPerUnit();
    Texture2D* get_texture();
    // Raises KestoException for a sprite packed tightly rather than as a rectangle.
    Rect get_textureRect();
    // Left, bottom, right, top.
    Vector4 get_border();
};

// Draws one sprite tinted by a colour.
struct SpriteRenderer : Renderer
{
    LINTRA_OBJECT(SpriteRenderer, Renderer)
    void ctor();

    void set_sprite(Sprite* value);
    void set_color(Color value);
    void SetSprite_INTERNAL(Sprite* sprite);
    void INTERNAL_set_color(Color& value);
};

namespace Sprites
{
// What the UI's images need of a sprite: its texture coordinates (all (0, 0, 1, 1) without a
// texture), the margins cut away when it was packed, and the smallest size its border allows.
struct DataUtility : lintra::Object
{
    LINTRA_OBJECT(DataUtility, lintra::Object)

    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    static Vector2 GetMinSize(Sprite* sprite);
    static void Internal_GetMinSize(Sprite* sprite, Vector2& output);
};
} // namespace Sprites

void LinkSpriteClasses();
} // namespace KestoEngine
