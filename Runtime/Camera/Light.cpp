#include "Runtime/Camera/Light.h"

#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kCubemapClassID = 89;
constexpr float kMaxIntensity = 8.0f;
constexpr float kMinSpotAngle = 1.0f;
constexpr float kMaxSpotAngle = 179.0f;
// The attenuation texture's fade starts one float step above 0.64.
constexpr float kAttenuationFadeStart = 0.640000045f;
constexpr float kAttenuationFadeLength = -0.359999955f;
constexpr float kQuadraticAttenuation = 25.0f;
// The render settings' defaults, for a light without a scene's settings.
constexpr float kDefaultHaloStrength = 0.5f;
constexpr float kDefaultFlareStrength = 1.0f;
constexpr float kDefaultFlareFadeSpeed = 3.0f;

LightTextureQueries g_TextureQueries;

void OnLightTransformChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Light*>(receiver)->TransformChanged();
}

// A NaN reads as 0.
uint8_t ColorChannelToByte(float value)
{
    return static_cast<uint8_t>((!(value > 0.0f) ? 0.0f : std::min(value, 1.0f)) * 255.0f + 0.5f);
}

// Clamping that also brings a stored NaN to the lower bound.
float ClampLoaded(float value, float low, float high)
{
    return !(value >= low) ? low : std::min(value, high);
}
} // namespace

float LightAttenuation(float range, float squaredDistance)
{
    return 1.0f / (1.0f + kQuadraticAttenuation * squaredDistance / (range * range));
}

float LightQuadraticAttenuation(float range)
{
    return kQuadraticAttenuation / (range * range);
}

float AttenuationTextureCurve(float x)
{
    const float attenuation = 1.0f / (kQuadraticAttenuation * x + 1.0f);
    if (x < kAttenuationFadeStart)
        return attenuation;
    if (x > 1.0f)
        return 0.0f;
    return attenuation * ((x - kAttenuationFadeStart) / kAttenuationFadeLength + 1.0f);
}

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_WorldToLocal.SetIdentity();
}

Light::~Light()
{
    if (HasLightManager())
        GetLightManager().RemoveLight(*this);
    // A light destroyed without leaving the scene still leaves no halo or flare behind.
    if (HaloManager* halos = GetHaloManager(); halos != nullptr && m_HaloHandle != 0)
        halos->RemoveHalo(m_HaloHandle);
    if (m_FlareHandle != -1)
        GetFlareManager().RemoveFlare(m_FlareHandle);
}

void Light::Reset()
{
    Base::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Flare = PPtr<Flare>();
    m_Cookie = PPtr<TextureClassName>();
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_CotanHalfSpotAngle = 3.7320507f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_RenderMode = kLightRenderModeAuto;
    m_Lightmapping = kLightmappingAuto;
    m_Type = kLightPoint;
    m_DrawHalo = false;
}

void Light::CheckConsistency()
{
    Base::CheckConsistency();
    if (Object* cookie = DereferenceInstanceID(m_Cookie.GetInstanceID()))
    {
        const bool isCubemap = cookie->GetClassID() == kCubemapClassID;
        if (m_Type == kLightPoint ? !isCubemap : isCubemap)
            m_Cookie = PPtr<TextureClassName>();
        else if (m_Type == kLightSpot)
        {
            int32_t width = 0;
            int32_t height = 0;
            if (g_TextureQueries.getTextureSize != nullptr && g_TextureQueries.getTextureSize(*cookie, width, height) &&
                width != height)
            {
                ReportLogMessage("Spotlight cookies must be square (width and height must be equal)", 0, __FILE__,
                                 __LINE__, kLogModeError, GetInstanceID());
                m_Cookie = PPtr<TextureClassName>();
            }
        }
    }
    m_Range = !(m_Range >= 0.0f) ? 0.0f : m_Range;
    m_SpotAngle = ClampLoaded(m_SpotAngle, kMinSpotAngle, kMaxSpotAngle);
    m_CookieSize = !(m_CookieSize >= 0.0f) ? 0.0f : m_CookieSize;
    m_Shadows.m_Bias = ClampLoaded(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = ClampLoaded(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = ClampLoaded(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    if ((static_cast<int32_t>(mode) & 1) == 0 && GetEnabled() && gameObject != nullptr &&
        gameObject->IsActiveInHierarchy())
        CacheTransform();
    m_VertexLightRecordValid = false;
    Precompute();
}

void Light::CacheTransform()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    Quaternionf rotation;
    transform->GetPositionAndRotation(m_WorldPosition, rotation);
    m_WorldToLocal.SetTRInverse(m_WorldPosition, rotation);
}

void Light::TransformChanged()
{
    if (!IsAddedToManager())
        return;
    CacheTransform();
    m_VertexLightRecordValid = false;
    Precompute();
}

void Light::JoinLightManager()
{
    CacheTransform();
    if (HasLightManager())
        GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::LeaveLightManager()
{
    if (HasLightManager())
        GetLightManager().RemoveLight(*this);
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManager())
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

bool Light::ShowsInScene()
{
    GameObject* gameObject = GetGameObject();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Light::UpdateHalo()
{
    HaloManager* halos = GetHaloManager();
    if (!m_DrawHalo || !ShowsInScene())
    {
        if (m_HaloHandle != 0 && halos != nullptr)
            halos->RemoveHalo(m_HaloHandle);
        m_HaloHandle = 0;
        return;
    }
    if (halos == nullptr)
        return;
    if (m_HaloHandle == 0)
        m_HaloHandle = halos->AddHalo();
    if (m_HaloHandle == 0)
        return;
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const float strength = settings != nullptr ? settings->GetHaloStrength() : kDefaultHaloStrength;
    const float scale = strength * m_Intensity * m_Color.a;
    const ColorRGBA color(ColorChannelToByte(m_Color.r * scale), ColorChannelToByte(m_Color.g * scale),
                          ColorChannelToByte(m_Color.b * scale), ColorChannelToByte(m_Color.a * scale));
    halos->UpdateHalo(m_HaloHandle, color, 1u << GetGameObject()->GetLayer(), m_WorldPosition, strength * m_Range);
}

void Light::UpdateFlare()
{
    Flare* flare = ResolveFlare(m_Flare.GetInstanceID());
    if (flare == nullptr || !ShowsInScene())
    {
        if (m_FlareHandle != -1)
            GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    FlareManager& flares = GetFlareManager();
    if (m_FlareHandle == -1)
        m_FlareHandle = flares.AddFlare();
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const bool directional = m_Type == kLightDirectional;
    // Lights' flare rays pass through layers 1 and 2, as a new lens flare's do.
    constexpr uint32_t kLightFlareIgnoreLayers = 6;
    flares.UpdateFlare(m_FlareHandle, flare, directional ? GetWorldDirection() : m_WorldPosition, directional,
                       m_FinalColor, 1u << GetGameObject()->GetLayer(), kLightFlareIgnoreLayers,
                       settings != nullptr ? settings->GetFlareStrength() : kDefaultFlareStrength,
                       settings != nullptr ? settings->GetFlareFadeSpeed() : kDefaultFlareFadeSpeed);
}

void RefreshLightHalosAndFlares()
{
    DynamicArray<int32_t> lights;
    FindObjectIDsOfClass(Light::kClassID, &lights, false);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        Object* object = FindObjectByInstanceID(lights[i]);
        if (object == nullptr || object->GetClassID() != Light::kClassID)
            continue;
        auto* light = static_cast<Light*>(object);
        light->UpdateHalo();
        light->UpdateFlare();
    }
}

void Light::Precompute()
{
    switch (m_Type)
    {
    case kLightPoint:
        if (HasCookie())
        {
            m_LightTextureID = m_Cookie.GetInstanceID();
            m_LightKeyword = kLightKeywordPointCookie;
        }
        else
        {
            Object* attenuation = GetBuiltinAttenuationTextureObject();
            m_LightTextureID = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
            m_LightKeyword = kLightKeywordPoint;
        }
        m_LightTextureKind = kLightTexturePoint;
        break;
    case kLightDirectional:
        if (HasCookie())
        {
            m_LightTextureID = m_Cookie.GetInstanceID();
            m_LightTextureKind = kLightTextureDirectionalCookie;
            m_LightKeyword = kLightKeywordDirectionalCookie;
        }
        else
        {
            m_LightTextureID = 0;
            m_LightTextureKind = kLightTextureNone;
            m_LightKeyword = kLightKeywordDirectional;
        }
        break;
    case kLightSpot:
    {
        Object* texture = DereferenceInstanceID(m_Cookie.GetInstanceID());
        if (texture == nullptr)
        {
            if (RenderSettings* settings = GetRenderSettingsIfExists())
                texture = settings->GetDefaultSpotCookie();
        }
        m_LightTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
        m_LightTextureKind = kLightTextureSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    }
    default:
        break;
    }

    const ColorRGBAf color = IsLinearColorSpace() ? LinearColorFromSRGB(m_Color) : m_Color;
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    constexpr float kTwoPi = 6.28318530718f;
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * kTwoPi;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);

    UpdateHalo();
    UpdateFlare();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::clamp(intensity, 0.0f, kMaxIntensity);
    LightValuesChanged();
}

void Light::SetType(int32_t type)
{
    m_Type = type;
    LightValuesChanged();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    LightValuesChanged();
}

void Light::SetRange(float range)
{
    m_Range = range;
    LightValuesChanged();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    LightValuesChanged();
}

// The vertex-lit setup sends the cached record as it stands, so every value it holds drops it.
void Light::LightValuesChanged()
{
    m_VertexLightRecordValid = false;
    Precompute();
}

int32_t Light::GetShadowResolution() const
{
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

int32_t Light::GetEffectiveLightmapping() const
{
    if (m_Type == kLightArea)
        return kLightmappingBakedOnly;
    return m_ActuallyLightmapped ? m_Lightmapping : kLightmappingRealtimeOnly;
}

Vector3f Light::GetWorldDirection() const
{
    // The world-to-light matrix is a pure rotation and translation: its third row is +z.
    return Vector3f(m_WorldToLocal.Get(2, 0), m_WorldToLocal.Get(2, 1), m_WorldToLocal.Get(2, 2));
}

void Light::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Light::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Light::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Light::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Light::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnLightTransformChangedMessage,
                               kOnTransformChanged.parameterKind);
}

void Light::RegisterClassCallbacks()
{
    ClassRegistration<Light>::RegisterClassCallbacks(&Light::InitializeClass);
}

Light* ScriptingObjectToLight(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<Light>(wrapper);
}

Light* ScriptingObjectToLightOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<Light>(wrapper);
}

void SetLightTextureQueries(const LightTextureQueries& queries)
{
    g_TextureQueries = queries;
}

bool QueryTextureSize(Object& texture, int32_t& width, int32_t& height)
{
    return g_TextureQueries.getTextureSize != nullptr && g_TextureQueries.getTextureSize(texture, width, height);
}
