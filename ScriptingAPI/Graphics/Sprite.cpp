#include "ScriptingAPI/Graphics/Sprite.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Sprite, "KestoEngine.dll", "KestoEngine", "Sprite", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_rect, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(get_texture, lintra::kMethodPublic)
    LINTRA_METHOD(get_textureRect, lintra::kMethodPublic)
    LINTRA_METHOD(get_border, lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(SpriteRenderer, "KestoEngine.dll", "KestoEngine", "SpriteRenderer", Renderer, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(set_sprite, lintra::kMethodPublic)
    LINTRA_METHOD(set_color, lintra::kMethodPublic)
    LINTRA_METHOD(SetSprite_INTERNAL, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_set_color, lintra::kMethodPrivate)
LINTRA_END()

LINTRA_CLASS(Sprites::DataUtility, "KestoEngine.dll", "KestoEngine.Sprites", "DataUtility", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(GetInnerUV, lintra::kMethodPublic)
    LINTRA_METHOD(GetOuterUV, lintra::kMethodPublic)
    LINTRA_METHOD(GetPadding, lintra::kMethodPublic)
    LINTRA_METHOD(GetMinSize, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_GetMinSize, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkSpriteClasses()
{
}

void Sprite::ctor()
{
    Object::ctor();
}

Rect Sprite::get_rect()
{
    static Rect (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprite::get_rect()")(this);
}

float Sprite::get_pixelsPerUnit()
{
    static float (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprite::get_pixelsPerUnit()")(this);
}

Texture2D* Sprite::get_texture()
{
    static Texture2D* (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprite::get_texture()")(this);
}

Rect Sprite::get_textureRect()
{
    static Rect (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprite::get_textureRect()")(this);
}

Vector4 Sprite::get_border()
{
    static Vector4 (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprite::get_border()")(this);
}

void SpriteRenderer::ctor()
{
}

void SpriteRenderer::set_sprite(Sprite* value)
{
    SetSprite_INTERNAL(value);
}

void SpriteRenderer::set_color(Color value)
{
    INTERNAL_set_color(value);
}

void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite)
{
    static void (*s_Function)(SpriteRenderer*, Sprite*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SpriteRenderer::SetSprite_INTERNAL(KestoEngine.Sprite)")(this, sprite);
}

void SpriteRenderer::INTERNAL_set_color(Color& value)
{
    static void (*s_Function)(SpriteRenderer*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SpriteRenderer::INTERNAL_set_color(KestoEngine.Color&)")(this, &value);
}

namespace Sprites
{
Vector4 DataUtility::GetInnerUV(Sprite* sprite)
{
    static Vector4 (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprites.DataUtility::GetInnerUV(KestoEngine.Sprite)")(sprite);
}

Vector4 DataUtility::GetOuterUV(Sprite* sprite)
{
    static Vector4 (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprites.DataUtility::GetOuterUV(KestoEngine.Sprite)")(sprite);
}

Vector4 DataUtility::GetPadding(Sprite* sprite)
{
    static Vector4 (*s_Function)(Sprite*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Sprites.DataUtility::GetPadding(KestoEngine.Sprite)")(sprite);
}

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 size;
    Internal_GetMinSize(sprite, size);
    return size;
}

void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2& output)
{
    static void (*s_Function)(Sprite*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Sprites.DataUtility::Internal_GetMinSize(KestoEngine.Sprite,KestoEngine."
                                 "Vector2&)")(sprite, &output);
}
} // namespace Sprites
} // namespace KestoEngine
