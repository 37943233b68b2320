#include "Runtime/Textures/TextureClasses.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"

namespace
{
void SetAnisotropicFilteringFromQuality(int32_t mode)
{
    Texture::SetAnisoFilteringMode(mode, false);
}

void SetTextureMipLimitFromQuality(int32_t limit)
{
    Texture::SetGlobalMipSkip(limit, true);
}

int32_t GetTextureMipLimit()
{
    return Texture::GetGlobalMipSkip();
}

void ReloadAllTexturesAfterDeviceLoss()
{
    Texture::ReloadAll(true, true, true);
}

TextureID ResolveMaterialTexture(Object& object, TextureDimension& outDimension)
{
    if (!IsDerivedFromChecked(object.GetClassID(), Texture::kClassID))
        return 0;
    const Texture& texture = static_cast<Texture&>(object);
    outDimension = texture.GetDimension();
    return texture.GetTextureID();
}
} // namespace

void RegisterTextureClasses()
{
    AddClassCallbacksOfAll<Texture, Texture2D>();

    QualityTargets targets = GetQualityTargets();
    targets.setAnisotropicFiltering = &SetAnisotropicFilteringFromQuality;
    targets.setTextureMipLimit = &SetTextureMipLimitFromQuality;
    targets.getTextureMipLimit = &GetTextureMipLimit;
    SetQualityTargets(targets);

    GfxResourceReloadHooks reload = GetGfxResourceReloadHooks();
    reload.reloadAllTextures = &ReloadAllTexturesAfterDeviceLoss;
    SetGfxResourceReloadHooks(reload);

    GetLevelLoadingHooks().integrateThreadedTextureUploads = &Texture2D::IntegrateLoadedTextures;
    SetMaterialTextureResolver(&ResolveMaterialTexture);
}
