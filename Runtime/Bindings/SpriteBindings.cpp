#include "Runtime/Bindings/SpriteBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace
{
const Sprite& SelfSprite(ScriptingObject self)
{
    return *ScriptingObjectToSpriteOrThrow(self);
}

KestoEngine::Rect ToScriptRect(const Rectf& rect)
{
    return KestoEngine::Rect(rect.x, rect.y, rect.width, rect.height);
}

KestoEngine::Vector4 ToScriptVector(const Vector4f& value)
{
    return KestoEngine::Vector4(value.x, value.y, value.z, value.w);
}

KestoEngine::Rect Sprite_get_rect(ScriptingObject self)
{
    return ToScriptRect(SelfSprite(self).GetRect());
}

float Sprite_get_pixelsPerUnit(ScriptingObject self)
{
    return SelfSprite(self).GetPixelsToUnits();
}

KestoEngine::Vector4 Sprite_get_border(ScriptingObject self)
{
    return ToScriptVector(SelfSprite(self).GetBorder());
}

ScriptingObject Sprite_get_texture(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(SelfSprite(self).GetTexture());
}

KestoEngine::Rect Sprite_get_textureRect(ScriptingObject self)
{
    const SpriteRenderData& renderData = SelfSprite(self).GetRenderData();
    if (!renderData.IsTextureRectValid())
        RaiseKestoException("Sprite is not rectangle-packed. TextureRect is invalid.");
    return ToScriptRect(renderData.textureRect);
}

KestoEngine::Vector4 DataUtility_GetInnerUV(ScriptingObject sprite)
{
    return ToScriptVector(SelfSprite(sprite).GetInnerUV());
}

KestoEngine::Vector4 DataUtility_GetOuterUV(ScriptingObject sprite)
{
    return ToScriptVector(SelfSprite(sprite).GetOuterUV());
}

KestoEngine::Vector4 DataUtility_GetPadding(ScriptingObject sprite)
{
    return ToScriptVector(SelfSprite(sprite).GetPadding());
}

void DataUtility_Internal_GetMinSize(ScriptingObject sprite, KestoEngine::Vector2* result)
{
    const Vector2f size = SelfSprite(sprite).GetMinSize();
    *result = KestoEngine::Vector2(size.x, size.y);
}

void SpriteRenderer_SetSprite_INTERNAL(ScriptingObject self, ScriptingObject sprite)
{
    ScriptingObjectToSpriteRendererOrThrow(self)->SetSprite(ScriptingObjectToInstanceID(sprite));
}

void SpriteRenderer_INTERNAL_set_color(ScriptingObject self, const ColorRGBAf* color)
{
    ScriptingObjectToSpriteRendererOrThrow(self)->SetColor(*color);
}
} // namespace

void RegisterSpriteBindings()
{
    RegisterInternalCall("KestoEngine.Sprite::get_rect", &Sprite_get_rect);
    RegisterInternalCall("KestoEngine.Sprite::get_pixelsPerUnit", &Sprite_get_pixelsPerUnit);
    RegisterInternalCall("KestoEngine.Sprite::get_border", &Sprite_get_border);
    RegisterInternalCall("KestoEngine.Sprite::get_texture", &Sprite_get_texture);
    RegisterInternalCall("KestoEngine.Sprite::get_textureRect", &Sprite_get_textureRect);
    RegisterInternalCall("KestoEngine.Sprites.DataUtility::GetInnerUV", &DataUtility_GetInnerUV);
    RegisterInternalCall("KestoEngine.Sprites.DataUtility::GetOuterUV", &DataUtility_GetOuterUV);
    RegisterInternalCall("KestoEngine.Sprites.DataUtility::GetPadding", &DataUtility_GetPadding);
    RegisterInternalCall("KestoEngine.Sprites.DataUtility::Internal_GetMinSize", &DataUtility_Internal_GetMinSize);
    RegisterInternalCall("KestoEngine.SpriteRenderer::SetSprite_INTERNAL", &SpriteRenderer_SetSprite_INTERNAL);
    RegisterInternalCall("KestoEngine.SpriteRenderer::INTERNAL_set_color", &SpriteRenderer_INTERNAL_set_color);
}
