#pragma once

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Light types as stored (the device's LightType names the first three).
constexpr int32_t kLightSpot = 0;
constexpr int32_t kLightDirectional = 1;
constexpr int32_t kLightPoint = 2;
constexpr int32_t kLightArea = 3;

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

enum LightmappingMode : int32_t
{
    kLightmappingRealtimeOnly = 0,
    kLightmappingAuto = 1,
    kLightmappingBakedOnly = 2,
};

// What the light texture is, for the render loops' sampling.
enum LightTextureKind : int32_t
{
    kLightTextureSpot = 0,
    kLightTexturePoint = 1,
    kLightTextureDirectionalCookie = 2,
    kLightTextureNone = 3,
};

// The light's shader keyword, one of kLightKeywordNames.
enum LightKeyword : int32_t
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};
inline constexpr const char* kLightKeywordNames[] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT",
                                                     "POINT_COOKIE"};

enum LightShadowType : int32_t
{
    kShadowNone = 0,
    kShadowHard = 1,
    kShadowSoft = 2,
};

struct ShadowSettings
{
    int32_t m_Type = kShadowNone;
    // -1: the quality level's resolution.
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// Attenuation at a squared distance: 1 / (1 + 25 d² / range²).
float LightAttenuation(float range, float squaredDistance);
// The vertex-light quadratic term, 25 / range².
float LightQuadraticAttenuation(float range);
// The attenuation texture's curve over the squared normalised distance: the same falloff,
// fading linearly to 0 between 0.64 and 1 so that the light ends exactly at its range.
float AttenuationTextureCurve(float squaredNormalizedDistance);

// A spot, directional, point or area light. It stays in the light manager while enabled on an
// active game object, and caches its transform and the values the render loops read (final
// colour, spot cone terms, light texture and keyword).
class Light : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 108;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Light";
    static constexpr bool kIsAbstract = false;

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override { JoinLightManager(); }
    void RemoveFromManager() override { LeaveLightManager(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void JoinLightManager();
    void LeaveLightManager();
    // Recomputes the final colour, the spot cone terms, the light texture and the keyword, then
    // brings the light's halo and flare up to date.
    void Precompute();
    // The halo in the scene's halo manager while the light draws one on an active game object
    // and is enabled: strength and size from the render settings' halo strength.
    void UpdateHalo();
    // The flare in the flare manager while the light's flare resolves on an active game object
    // and the light is enabled: strength and fade speed from the render settings.
    void UpdateFlare();
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }
    void TransformChanged();

    int32_t GetType() const { return m_Type; }
    // These four drop the vertex-light record and recompute, as SetIntensity does.
    void SetType(int32_t type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    // Clamped to [0, 8]; drops the vertex-light record and recomputes.
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size) { m_CookieSize = size; }
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    ShadowSettings& GetShadows() { return m_Shadows; }
    int32_t GetShadowType() const { return m_Shadows.m_Type; }
    // The stored resolution, else the quality level's.
    int32_t GetShadowResolution() const;
    PPtr<TextureClassName> GetCookie() const { return m_Cookie; }
    void SetCookie(PPtr<TextureClassName> cookie) { m_Cookie = cookie; }
    bool HasCookie() const { return m_Cookie.GetInstanceID() != 0; }
    PPtr<Flare> GetFlare() const { return m_Flare; }
    void SetFlare(PPtr<Flare> flare) { m_Flare = flare; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw) { m_DrawHalo = draw; }
    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    int32_t GetLightmapping() const { return m_Lightmapping; }
    void SetLightmapping(int32_t mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    // 2 for an area light, else the lightmapping mode when baking used the light, else 0.
    int32_t GetEffectiveLightmapping() const;

    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The light's direction: its transform's +z, as cached.
    Vector3f GetWorldDirection() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int32_t GetLightTextureID() const { return m_LightTextureID; }
    int32_t GetLightTextureKind() const { return m_LightTextureKind; }
    int32_t GetLightKeyword() const { return m_LightKeyword; }
    bool IsVertexLightRecordValid() const { return m_VertexLightRecordValid; }
    void SetVertexLightRecordValid(bool valid) { m_VertexLightRecordValid = valid; }
    // The fixed-function light the vertex-lit setup sends, kept until the light changes.
    GfxVertexLight& GetVertexLightRecord() { return m_VertexLightRecord; }

    // The light manager's list links.
    Light* m_PreviousInList = nullptr;
    Light* m_NextInList = nullptr;

private:
    void CacheTransform();
    void LightValuesChanged();
    bool ShowsInScene();

    Matrix4x4f m_WorldToLocal;
    Vector3f m_WorldPosition{0.0f, 0.0f, 0.0f};
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_FinalColor{1.0f, 1.0f, 1.0f, 1.0f};
    PPtr<Flare> m_Flare;
    PPtr<TextureClassName> m_Cookie;
    BitField m_CullingMask{0xFFFFFFFFu};
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.7320507f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = kLightmappingAuto;
    int32_t m_Type = kLightPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int32_t m_LightTextureID = 0;
    int32_t m_LightTextureKind = kLightTextureSpot;
    int32_t m_LightKeyword = kLightKeywordDirectional;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
    bool m_VertexLightRecordValid = false;
    GfxVertexLight m_VertexLightRecord;
};

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(3);
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_Flare, "m_Flare");
    }
    else
    {
        constexpr int32_t kShownInInspector = 0x800;
        constexpr int32_t kHiddenFromInspector = 0x800000;
        transfer.Transfer(m_Type, "m_Type", kShownInInspector);
        transfer.Transfer(m_Color, "m_Color", kShownInInspector);
        transfer.Transfer(m_Intensity, "m_Intensity");
        transfer.Transfer(m_Range, "m_Range", kShownInInspector);
        transfer.Transfer(m_SpotAngle, "m_SpotAngle", kShownInInspector);
        transfer.Transfer(m_CookieSize, "m_CookieSize");
        transfer.Transfer(m_Shadows, "m_Shadows");
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_DrawHalo, "m_DrawHalo", kShownInInspector);
        transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kHiddenFromInspector);
        transfer.Align();
        transfer.Transfer(m_Flare, "m_Flare");
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_CullingMask, "m_CullingMask");
        transfer.Transfer(m_Lightmapping, "m_Lightmapping");
    }
}

// The light behind a managed wrapper (see ScriptingObjectConversion.h).
Light* ScriptingObjectToLight(ScriptingObjectPtr wrapper);
Light* ScriptingObjectToLightOrThrow(ScriptingObjectPtr wrapper);

// Every light's halo and flare again, so that they pick up the render settings' strengths.
void RefreshLightHalosAndFlares();

// What lights read of textures, which live above this library: a texture's size, and whether
// an object is a texture at all. The textures library installs it.
struct LightTextureQueries
{
    bool (*getTextureSize)(Object& texture, int32_t& width, int32_t& height) = nullptr;
};
void SetLightTextureQueries(const LightTextureQueries& queries);
// A texture's size through the installed queries; false without them or for what is no texture.
bool QueryTextureSize(Object& texture, int32_t& width, int32_t& height);
