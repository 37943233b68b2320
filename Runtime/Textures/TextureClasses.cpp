#include "Runtime/Textures/TextureClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Player/BuiltinResourceFile.h"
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
#include "Runtime/Textures/SubstanceSystem.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

bool GetTextureSize(Object& object, int32_t& width, int32_t& height)
{
    if (!IsDerivedFromChecked(object.GetClassID(), Texture::kClassID))
        return false;
    const Texture& texture = static_cast<const Texture&>(object);
    width = texture.GetDataWidth();
    height = texture.GetDataHeight();
    return true;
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

RenderTexture* AsRenderTextureOrNull(Object* object)
{
    return object != nullptr ? AsRenderTexture(*object) : nullptr;
}

Object* EnsureRenderTextureCreated(Object* texture)
{
    return RenderTexture::EnsureCreated(AsRenderTextureOrNull(texture));
}

void BindRenderTextureTargets(Object* texture, int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              int32_t mipLevel, int32_t face)
{
    RenderTexture* renderTexture = AsRenderTextureOrNull(texture);
    if (colors == nullptr)
        RenderTexture::BindAsTarget(renderTexture, mipLevel, face, 0);
    else
        RenderTexture::BindTargets(count, colors, depth, renderTexture, mipLevel, face, 0);
}

Object* GetActiveRenderTextureObject()
{
    return GetActiveRenderTexture();
}

int32_t GetRenderTextureAntiAliasing(Object& object)
{
    const RenderTexture* texture = AsRenderTexture(object);
    return texture != nullptr ? texture->GetAntiAliasing() : 1;
}

bool IsCubemapRenderTexture(Object& object)
{
    const RenderTexture* texture = AsRenderTexture(object);
    return texture != nullptr && texture->GetDimension() == TextureDimension::Cube;
}

void SetRenderTextureUpright(Object& object, bool upright)
{
    if (RenderTexture* texture = AsRenderTexture(object))
        texture->CorrectVerticalTexelSize(upright);
}

bool IsTextureFlipped(Object& object)
{
    return IsDerivedFromChecked(object.GetClassID(), Texture::kClassID) &&
           static_cast<const Texture&>(object).GetTexelSizeY() < 0.0f;
}

void GetTextureBlitScale(Object& object, float& uScale, float& vScale)
{
    uScale = vScale = 1.0f;
    if (!IsDerivedFromChecked(object.GetClassID(), Texture::kClassID))
        return;
    const Texture& texture = static_cast<const Texture&>(object);
    if (texture.GetUsageMode() != Texture::kUsageAlwaysPadded || texture.GetGLWidth() <= 0 || texture.GetGLHeight() <= 0)
        return;
    uScale = static_cast<float>(texture.GetDataWidth()) / static_cast<float>(texture.GetGLWidth());
    vScale = static_cast<float>(texture.GetDataHeight()) / static_cast<float>(texture.GetGLHeight());
}

void BindBlitTarget(Object* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth, uint32_t flags)
{
    RenderTexture* renderTexture = AsRenderTextureOrNull(texture);
    RenderTexture::BindTargets(1, &color, depth, renderTexture, 0, -1, flags);
    SetSRGBWriteForRenderTarget(renderTexture);
}

void GrabIntoRenderTexture(Object& object, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (RenderTexture* texture = AsRenderTexture(object))
        texture->GrabCurrentTarget(x, y, width, height);
}

Object* AcquireTemporaryRenderTexture(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                      int32_t antiAliasing)
{
    TempBufferPool* pool = GetTempBufferPoolIfExists();
    return pool != nullptr ? pool->Acquire(width, height, depth, format, 0, readWrite, antiAliasing) : nullptr;
}

Object* AcquireShadowMapTexture(int32_t width, int32_t height, int32_t format, bool cube, bool bilinear)
{
    TempBufferPool* pool = GetTempBufferPoolIfExists();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->Acquire(width, height, kDepthFormat16, format, cube ? TempBufferPool::kOptionCube : 0,
                                           TempBufferPool::kReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(bilinear ? 1 : 0);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        pool->Release(texture);
        return nullptr;
    }
    return texture;
}

int32_t EstimateShadowMapMemory(int32_t width, int32_t height, int32_t format, bool cube)
{
    return EstimateRenderTextureMemory(width, height, 1, format, kDepthFormat16,
                                       cube ? TextureDimension::Cube : TextureDimension::Tex2D, false);
}

void ReleaseTemporaryRenderTexture(Object& object)
{
    TempBufferPool* pool = GetTempBufferPoolIfExists();
    if (RenderTexture* texture = AsRenderTexture(object); pool != nullptr && texture != nullptr)
        pool->Release(texture);
}

void SetTexturePointFiltering(Object& object)
{
    if (IsDerivedFromChecked(object.GetClassID(), Texture::kClassID))
        static_cast<Texture&>(object).SetFilterMode(0);
}

void SetGlobalTextureObject(const char* name, Object* object)
{
    Texture* texture = object != nullptr && IsDerivedFromChecked(object->GetClassID(), Texture::kClassID)
                           ? static_cast<Texture*>(object)
                           : nullptr;
    SetGlobalShaderTexture(name, texture);
}

// The default spot cookie: a soft disc, opaque in the middle and fading out to the edge.
void FillSoftSpotCookie(Texture2D& texture)
{
    constexpr int kSide = 32;
    if (!texture.InitTexture(kSide, kSide, kTexFormatAlpha8, 0, 1, 0) || texture.GetRawImageData() == nullptr)
        return;
    uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const float dx = (x + 0.5f) / kSide * 2.0f - 1.0f, dy = (y + 0.5f) / kSide * 2.0f - 1.0f;
            const float radius = std::sqrt(dx * dx + dy * dy);
            const float soft = std::clamp((1.0f - radius) / 0.5f, 0.0f, 1.0f);
            pixels[y * kSide + x] = static_cast<uint8_t>(soft * soft * (3.0f - 2.0f * soft) * 255.0f + 0.5f);
        }
    // The cookie spans a spot light's cone: clamped, so that beyond the cone it repeats no light.
    texture.GetSettingsForWriting().m_WrapMode = 1;
    texture.ApplySettings();
}

Material* CloneProceduralMaterial(const Material& source)
{
    return ProceduralMaterial::Clone(static_cast<const ProceduralMaterial&>(source));
}

void UpdateProceduralTextures()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
}

bool IsProceduralTextureSystemIdle()
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system == nullptr || system->IsLoadStampIdle();
}

void UpdateProceduralTexturesForLoading(bool flush)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(flush);
}

void BeginProceduralTextureBatch()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->BeginLoadStamp();
}

void WaitForProceduralTextureBatch(LoadProgress& progress)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitUntilIdle(&progress);
}

void FillBuiltinTextureOfTextures(Object& object, const char* name)
{
    if (std::strcmp(name, "Soft.psd") == 0)
        FillSoftSpotCookie(static_cast<Texture2D&>(object));
}
} // namespace

void Texture2D::RegisterClassCallbacks()
{
    ClassRegistration<Texture2D>::RegisterClassCallbacks(nullptr, &CreateBuiltinTextures, &DestroyBuiltinTextures);
}

void RegisterTextureClasses()
{
    AddClassCallbacksOfAll<Texture, Texture2D, RenderTexture, Cubemap, Texture3D, SparseTexture, Sprite, SubstanceArchive,
                           ProceduralMaterial, ProceduralTexture>();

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
    queries.isUsable = &RenderTexture::IsUsable;
    queries.ensureCreated = &EnsureRenderTextureCreated;
    queries.bindTargets = &BindRenderTextureTargets;
    queries.getActive = &GetActiveRenderTextureObject;
    queries.getAntiAliasing = &GetRenderTextureAntiAliasing;
    queries.isCubemap = &IsCubemapRenderTexture;
    queries.acquireTemporary = &AcquireTemporaryRenderTexture;
    queries.releaseTemporary = &ReleaseTemporaryRenderTexture;
    queries.setPointFiltering = &SetTexturePointFiltering;
    queries.setGlobalTexture = &SetGlobalTextureObject;
    queries.acquireShadowMap = &AcquireShadowMapTexture;
    queries.estimateMemory = &EstimateShadowMapMemory;
    queries.setUpright = &SetRenderTextureUpright;
    queries.isFlipped = &IsTextureFlipped;
    queries.getBlitScale = &GetTextureBlitScale;
    queries.bindBlitTarget = &BindBlitTarget;
    queries.grabCurrentTarget = &GrabIntoRenderTexture;
    SetRenderTextureQueries(queries);
    RenderSettingsTextures settingsTextures;
    settingsTextures.attenuation = [] { return static_cast<Object*>(GetAttenuationRampTexture()); };
    settingsTextures.haloFalloff = [] { return static_cast<Object*>(GetRadialFalloffTexture()); };
    SetRenderSettingsTextures(settingsTextures);
    LightTextureQueries lightTextures;
    lightTextures.getTextureSize = &GetTextureSize;
    SetLightTextureQueries(lightTextures);
    SetBuiltinResourceContent(Texture2D::kClassID, &FillBuiltinTextureOfTextures);

    PlayerStartupHooks& startup = GetPlayerStartupHooks();
    startup.createScreenManager = &CreateScreenManagerAndTempBufferPool;
    startup.destroyScreenManager = &DestroyScreenManagerAndTempBufferPool;
    SetLowerResBlitTextureFactory(&CreateLowerResBlitTexture);
    SetMaterialTextureResolver(&ResolveMaterialTexture);
    SetMaterialCloneFunction(ProceduralMaterial::kClassID, &CloneProceduralMaterial);
    GetPlayerLoopHooks().updateProceduralTextures = &UpdateProceduralTextures;
    loading.isProceduralTextureSystemIdle = &IsProceduralTextureSystemIdle;
    loading.updateProceduralTextures = &UpdateProceduralTexturesForLoading;
    loading.beginProceduralTextureBatch = &BeginProceduralTextureBatch;
    loading.waitForProceduralTextureBatch = &WaitForProceduralTextureBatch;
    SetBuiltinDefaultTextureFunction(&GetBuiltinDefaultTextureID);
    GetPlayerStartupHooks().stopScreenshotThread = &StopScreenshotThread;
}
