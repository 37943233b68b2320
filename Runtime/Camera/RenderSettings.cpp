#include "Runtime/Camera/RenderSettings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kTexture2DClassID = 28;
// Fog values that keep everything unfogged while fog is off.
constexpr float kNoFogStart = 10000.0f;
constexpr float kNoFogEnd = 20000.0f;

RenderSettingsTextures g_Textures;

void SetFogBuiltinVector(GfxDevice& device, const char* name, float x, float y, float z, float w)
{
    int index = 0;
    if (!FindBuiltinVectorParam(name, index))
        return;
    float* vector = device.GetBuiltinParamValues().vectors[index];
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
    vector[3] = w;
}

void SetFogBuiltinVector(GfxDevice& device, const char* name, float value)
{
    SetFogBuiltinVector(device, name, value, value, value, value);
}

ColorRGBAf ToActiveColorSpace(const ColorRGBAf& color)
{
    return IsLinearColorSpace() ? LinearColorFromSRGB(color) : color;
}

void SetGlobalTextureObject(const char* name, Object* texture)
{
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture(name, texture);
}
} // namespace

void RenderSettings::Reset()
{
    Base::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExponentialSquared;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_SkyboxMaterial = PPtr<Material>();
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture = PPtr<Texture2DClassName>();
    m_SpotCookie = PPtr<Texture2DClassName>();
}

void RenderSettings::CheckConsistency()
{
    Base::CheckConsistency();
    // The negated tests also bring a stored NaN into range.
    m_FogDensity = !(m_FogDensity >= 0.0f) ? 0.0f : std::min(m_FogDensity, 1.0f);
    m_HaloStrength = !(m_HaloStrength >= 0.0f) ? 0.0f : std::min(m_HaloStrength, 1.0f);
}

void RenderSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (g_Textures.attenuation != nullptr)
        SetGlobalTextureObject("_LightTextureB0", g_Textures.attenuation());
    ApplyFog();
    ApplyHaloTexture();
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->DisableLights(0);
    if ((static_cast<int32_t>(mode) & 1) == 0)
        RefreshLightHalosAndFlares();
}

void RenderSettings::ApplyFog() const
{
    const int32_t mode = m_Fog ? m_FogMode : 0;
    SetGlobalFogMode(static_cast<FogMode>(std::clamp(mode, 0, 3)));
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    SetFogBuiltinVector(*device, "kesto_FogStart", mode == 0 ? kNoFogStart : m_LinearFogStart);
    SetFogBuiltinVector(*device, "kesto_FogEnd", mode == 0 ? kNoFogEnd : m_LinearFogEnd);
    SetFogBuiltinVector(*device, "kesto_FogDensity", mode == 0 ? 0.0f : m_FogDensity);
    const ColorRGBAf color = ToActiveColorSpace(m_FogColor);
    SetFogBuiltinVector(*device, "kesto_FogColor", color.r, color.g, color.b, color.a);
}

void RenderSettings::ApplyAmbient() const
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const ColorRGBAf color = ToActiveColorSpace(m_AmbientLight);
    const float halved[4] = {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a * 0.5f};
    device->SetAmbient(halved);
}

void RenderSettings::ApplyHaloTexture() const
{
    Object* texture = DereferenceInstanceID(m_HaloTexture.GetInstanceID());
    if (texture == nullptr && g_Textures.haloFalloff != nullptr)
        texture = g_Textures.haloFalloff();
    SetGlobalTextureObject("_HaloFalloff", texture);
}

float RenderSettings::GetFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

Object* RenderSettings::GetDefaultSpotCookie()
{
    if (Object* cookie = DereferenceInstanceID(m_SpotCookie.GetInstanceID()))
        return cookie;
    if (Object* remembered = DereferenceInstanceID(m_BuiltinSpotCookieID))
        return remembered;
    Object* builtin = GetBuiltinResourceTable().GetResource(kTexture2DClassID, "Soft.psd");
    m_BuiltinSpotCookieID = builtin != nullptr ? builtin->GetInstanceID() : 0;
    return builtin;
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial;
}

void RenderSettings::SetSkyboxMaterial(Material* material)
{
    m_SkyboxMaterial = PPtr<Material>(material);
}

void RenderSettings::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void RenderSettings::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void RenderSettings::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void RenderSettings::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void RenderSettings::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);
    CreateLightManager();
}

void RenderSettings::CleanupClass()
{
    DestroyLightManager();
}

void RenderSettings::RegisterClassCallbacks()
{
    ClassRegistration<RenderSettings>::RegisterClassCallbacks(&RenderSettings::InitializeClass, nullptr,
                                                              &RenderSettings::CleanupClass);
}

RenderSettings* GetRenderSettingsIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kRenderSettingsSlot);
    return manager != nullptr && manager->GetClassID() == RenderSettings::kClassID
               ? static_cast<RenderSettings*>(manager)
               : nullptr;
}

void SetRenderSettingsTextures(const RenderSettingsTextures& textures)
{
    g_Textures = textures;
}

Object* GetBuiltinAttenuationTextureObject()
{
    return g_Textures.attenuation != nullptr ? g_Textures.attenuation() : nullptr;
}
