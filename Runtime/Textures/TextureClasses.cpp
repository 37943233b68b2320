#include "Runtime/Textures/TextureClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Screenshots.h"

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

void ReleaseUnusedTempBuffers(int maxAge)
{
    if (TempBufferPool* pool = GetTempBufferPoolIfExists())
        pool->ReleaseUnused(maxAge);
}

// A level load leaves no free temporary texture behind.
void ReleaseAllFreeTempBuffers()
{
    ReleaseUnusedTempBuffers(0);
}

// The engine's screen record and its render-texture pool start and end together.
void CreateScreenManagerAndTempBufferPool()
{
    CreateTempBufferPool();
    CreateScreenManager();
}

void DestroyScreenManagerAndTempBufferPool()
{
    DestroyScreenManager();
    DestroyTempBufferPool();
}

RenderTexture* AsRenderTexture(Object& object)
{
    return IsDerivedFromChecked(object.GetClassID(), RenderTexture::kClassID) ? static_cast<RenderTexture*>(&object)
                                                                              : nullptr;
}

bool GetRenderTextureSize(Object& object, int32_t& width, int32_t& height)
{
    const RenderTexture* texture = AsRenderTexture(object);
    if (texture == nullptr)
        return false;
    width = texture->GetWidth();
    height = texture->GetHeight();
    return true;
}

void GetRenderTextureSurfaces(Object& object, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    if (const RenderTexture* texture = AsRenderTexture(object))
    {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
}
} // namespace

void Texture2D::RegisterClassCallbacks()
{
    ClassRegistration<Texture2D>::RegisterClassCallbacks(nullptr, &CreateBuiltinTextures, &DestroyBuiltinTextures);
}

void RegisterTextureClasses()
{
    AddClassCallbacksOfAll<Texture, Texture2D, RenderTexture, Cubemap, Texture3D, SparseTexture>();

    QualityTargets targets = GetQualityTargets();
    targets.setAnisotropicFiltering = &SetAnisotropicFilteringFromQuality;
    targets.setTextureMipLimit = &SetTextureMipLimitFromQuality;
    targets.getTextureMipLimit = &GetTextureMipLimit;
    SetQualityTargets(targets);

    GfxResourceReloadHooks reload = GetGfxResourceReloadHooks();
    reload.reloadAllTextures = &ReloadAllTexturesAfterDeviceLoss;
    reload.releaseAllRenderTextures = &ReleaseAllRenderTextures;
    SetGfxResourceReloadHooks(reload);

    LevelLoadingHooks& loading = GetLevelLoadingHooks();
    loading.integrateThreadedTextureUploads = &Texture2D::IntegrateLoadedTextures;
    loading.releaseUnusedTempBuffers = &ReleaseAllFreeTempBuffers;
    GetPlayerLoopHooks().releaseUnusedTempBuffers = &ReleaseUnusedTempBuffers;
    RenderTextureQueries queries;
    queries.getSize = &GetRenderTextureSize;
    queries.getSurfaces = &GetRenderTextureSurfaces;
    SetRenderTextureQueries(queries);

    PlayerStartupHooks& startup = GetPlayerStartupHooks();
    startup.createScreenManager = &CreateScreenManagerAndTempBufferPool;
    startup.destroyScreenManager = &DestroyScreenManagerAndTempBufferPool;
    SetLowerResBlitTextureFactory(&CreateLowerResBlitTexture);
    SetMaterialTextureResolver(&ResolveMaterialTexture);
    SetBuiltinDefaultTextureFunction(&GetBuiltinDefaultTextureID);
    GetPlayerLoopHooks().captureQueuedScreenshot = &CaptureQueuedScreenshot;
    GetPlayerStartupHooks().stopScreenshotThread = &StopScreenshotThread;
}
