#pragma once

#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Material;
class Object;

// A scene's ambient light, fog, skybox material, halo and flare strengths, halo falloff
// texture and default spot cookie. It publishes fog and its textures when it awakens; the
// render loops apply the ambient colour before they draw.
class RenderSettings : public LevelGameManager
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 104;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "RenderSettings";
    static constexpr bool kIsAbstract = false;

    // Fog modes (0: no fog).
    static constexpr int32_t kFogLinear = 1;
    static constexpr int32_t kFogExponential = 2;
    static constexpr int32_t kFogExponentialSquared = 3;

    RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    // The class's life holds the light manager's.
    static void InitializeClass();
    static void CleanupClass();

    // Ambient light to the device (halved, linear in linear colour space).
    void ApplyAmbient() const;
    // Fog mode, start, end, density and colour to the built-in values and the passes' fog.
    void ApplyFog() const;
    // "_HaloFalloff": the halo texture, else the built-in falloff texture.
    void ApplyHaloTexture() const;
    // 1 - e^-(density * distance)^2 while fog is on, whatever its mode; else 0.
    float GetFogFactor(float distance) const;
    // The spot cookie, else the built-in "Soft.psd".
    Object* GetDefaultSpotCookie();

    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    bool GetFog() const { return m_Fog; }
    void SetFog(bool fog) { m_Fog = fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    PPtr<Texture2DClassName> GetHaloTexture() const { return m_HaloTexture; }
    void SetHaloTexture(PPtr<Texture2DClassName> texture) { m_HaloTexture = texture; }
    PPtr<Texture2DClassName> GetSpotCookie() const { return m_SpotCookie; }
    void SetSpotCookie(PPtr<Texture2DClassName> texture) { m_SpotCookie = texture; }

private:
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int32_t m_FogMode = kFogExponentialSquared;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Texture2DClassName> m_SpotCookie;
    PPtr<Texture2DClassName> m_HaloTexture;
    PPtr<Material> m_SkyboxMaterial;
    // The built-in cookie found on the first call.
    int32_t m_BuiltinSpotCookieID = 0;
};

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    constexpr int32_t kShownInInspector = 2048;
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kShownInInspector);
        transfer.Transfer(m_HaloTexture, "m_HaloTexture");
        transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    }
    else
    {
        transfer.Transfer(m_Fog, "m_Fog", kShownInInspector);
        transfer.Align();
        transfer.Transfer(m_FogColor, "m_FogColor", kShownInInspector);
        transfer.Transfer(m_FogMode, "m_FogMode", kShownInInspector);
        transfer.Transfer(m_FogDensity, "m_FogDensity", kShownInInspector);
        transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kShownInInspector);
        transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kShownInInspector);
        transfer.Transfer(m_AmbientLight, "m_AmbientLight", kShownInInspector);
        transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kShownInInspector);
        transfer.Transfer(m_HaloStrength, "m_HaloStrength");
        transfer.Transfer(m_FlareStrength, "m_FlareStrength");
        transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
        transfer.Transfer(m_HaloTexture, "m_HaloTexture");
        transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    }
}

// The scene's render settings, or null.
RenderSettings* GetRenderSettingsIfExists();

// The built-in textures the render settings publish; the textures library installs them.
struct RenderSettingsTextures
{
    Object* (*attenuation)() = nullptr;
    Object* (*haloFalloff)() = nullptr;
};
void SetRenderSettingsTextures(const RenderSettingsTextures& textures);
// The built-in attenuation texture point lights sample; null before the textures exist.
Object* GetBuiltinAttenuationTextureObject();
