#include "Runtime/Camera/LightShaderParameters.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace light_shader_parameters
{
constexpr const char* kLightTextureName = "_LightTexture0";
constexpr const char* kVertexLightKeywordName = "VERTEXLIGHT_ON";
constexpr int kLightTypeKeywordCount = 5;

// The built-in slots written here, found once by name.
struct Slots
{
    int lightColor[4];
    int lightPosX, lightPosY, lightPosZ, lightAtten;
    int sh[7];
    int worldSpaceLightPos, lightColor0;
    int lightMatrix;
};

int VectorSlot(const char* name)
{
    int index = -1;
    FindBuiltinVectorParam(name, index);
    return index;
}

const Slots& GetSlots()
{
    static const Slots slots = [] {
        InitBuiltinParamNames();
        Slots s{};
        for (int i = 0; i < 4; ++i)
            s.lightColor[i] = VectorSlot(("kesto_LightColor" + std::to_string(i)).c_str());
        s.lightPosX = VectorSlot("kesto_4LightPosX0");
        s.lightPosY = VectorSlot("kesto_4LightPosY0");
        s.lightPosZ = VectorSlot("kesto_4LightPosZ0");
        s.lightAtten = VectorSlot("kesto_4LightAtten0");
        const char* shNames[7] = {"kesto_SHAr", "kesto_SHAg", "kesto_SHAb", "kesto_SHBr",
                                  "kesto_SHBg", "kesto_SHBb", "kesto_SHC"};
        for (int i = 0; i < 7; ++i)
            s.sh[i] = VectorSlot(shNames[i]);
        s.worldSpaceLightPos = VectorSlot("_WorldSpaceLightPos0");
        s.lightColor0 = VectorSlot("_LightColor0");
        s.lightMatrix = -1;
        FindBuiltinMatrixParam("_LightMatrix0", s.lightMatrix);
        return s;
    }();
    return slots;
}

void SetVector(GfxDevice& device, int slot, float x, float y, float z, float w)
{
    float* vector = device.GetBuiltinParamValues().vectors[slot];
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
    vector[3] = w;
}

void SetVector(GfxDevice& device, int slot, const float value[4])
{
    SetVector(device, slot, value[0], value[1], value[2], value[3]);
}

int& VertexLightKeyword()
{
    static int s_Keyword = -1;
    return s_Keyword;
}

ColorRGBAf ActiveSpaceColor(const ColorRGBAf& color)
{
    return IsLinearColorSpace() ? LinearColorFromSRGB(color) : color;
}

// The light transform's direction of local (0, 0, -1): towards a directional light.
Vector3f TowardsLight(const Light& light)
{
    return -light.GetWorldDirection();
}
} // namespace light_shader_parameters

void InitializeLightShaderParameters()
{
    FastPropertyName::FromString(light_shader_parameters::kLightTextureName);
    light_shader_parameters::VertexLightKeyword() = FindOrAddShaderKeyword(light_shader_parameters::kVertexLightKeywordName);
    light_shader_parameters::GetSlots();
}

int GetVertexLightKeyword()
{
    int& keyword = light_shader_parameters::VertexLightKeyword();
    if (keyword < 0)
        keyword = FindOrAddShaderKeyword(light_shader_parameters::kVertexLightKeywordName);
    return keyword;
}

void SetSHConstants(const float* sh, GfxDevice& device)
{
    using namespace light_shader_parameters;
    static const float s = std::sqrt(3.14159265358979f);
    static const float k1 = std::sqrt(3.0f) / (3.0f * s);
    static const float k2 = std::sqrt(5.0f) / (16.0f * s);
    static const float k3 = std::sqrt(15.0f) / (8.0f * s);
    const Slots& slots = GetSlots();
    const auto L = [sh](int i, int c) { return sh[3 * i + c]; };
    for (int c = 0; c < 3; ++c)
    {
        SetVector(device, slots.sh[c], -k1 * L(3, c), -k1 * L(1, c), k1 * L(2, c), L(0, c) / (2.0f * s) - k2 * L(6, c));
        SetVector(device, slots.sh[3 + c], k3 * L(4, c), -k3 * L(5, c), 3.0f * k2 * L(6, c), -k3 * L(7, c));
    }
    SetVector(device, slots.sh[6], k3 / 2.0f * L(8, 0), k3 / 2.0f * L(8, 1), k3 / 2.0f * L(8, 2), 1.0f);
}

void SetupForwardBaseLights(const ForwardObjectLights& lights, GfxDevice& device)
{
    using namespace light_shader_parameters;
    const Slots& slots = GetSlots();
    SetSHConstants(lights.sh, device);

    const int32_t vertexCount = std::min(lights.vertexLightCount, 4);
    if (vertexCount > 0)
    {
        float colors[4][4] = {};
        float x[4] = {}, y[4] = {}, z[4] = {};
        float attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const ActiveLight* const* vertexLights = lights.GetVertexLights();
        for (int32_t j = 0; j < vertexCount; ++j)
        {
            const Light& light = *vertexLights[j]->light;
            float factor = light.GetIntensity() * 2.0f;
            if (j == 0 && lights.pixelFade != 1.0f)
                factor *= 1.0f - lights.pixelFade;
            else if (j == vertexCount - 1)
                factor *= lights.vertexFade;
            const ColorRGBAf color = ActiveSpaceColor(light.GetColor());
            colors[j][0] = color.r * factor;
            colors[j][1] = color.g * factor;
            colors[j][2] = color.b * factor;
            colors[j][3] = light.GetColor().a * factor;
            const Vector3f& position = light.GetWorldPosition();
            x[j] = position.x;
            y[j] = position.y;
            z[j] = position.z;
            attenuation[j] = LightQuadraticAttenuation(light.GetRange());
        }
        SetVector(device, slots.lightPosX, x);
        SetVector(device, slots.lightPosY, y);
        SetVector(device, slots.lightPosZ, z);
        SetVector(device, slots.lightAtten, attenuation);
        for (int j = 0; j < 4; ++j)
            SetVector(device, slots.lightColor[j], colors[j]);
        GetGlobalShaderKeywords().Enable(GetVertexLightKeyword());
    }
    else
        GetGlobalShaderKeywords().Disable(GetVertexLightKeyword());

    if (lights.mainLight != nullptr)
    {
        const Light& light = *lights.mainLight->light;
        const Vector3f towards = TowardsLight(light);
        SetVector(device, slots.worldSpaceLightPos, towards.x, towards.y, towards.z, 0.0f);
        ComputeLightMatrix(light, light.GetWorldToLocalMatrix(),
                           device.GetBuiltinParamValues().matrices[slots.lightMatrix]);
        SetLightKeyword(light);
        SetLightColorAndCookie(light, 1.0f, device);
    }
    else
        SetVector(device, slots.lightColor0, 0.0f, 0.0f, 0.0f, 0.0f);
}

void SetupForwardAddLight(const Light& light, float fade, GfxDevice& device)
{
    using namespace light_shader_parameters;
    const Slots& slots = GetSlots();
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f towards = TowardsLight(light);
        SetVector(device, slots.worldSpaceLightPos, towards.x, towards.y, towards.z, 0.0f);
    }
    else
    {
        const Vector3f& position = light.GetWorldPosition();
        SetVector(device, slots.worldSpaceLightPos, position.x, position.y, position.z, 1.0f);
    }
    ComputeLightMatrix(light, light.GetWorldToLocalMatrix(), device.GetBuiltinParamValues().matrices[slots.lightMatrix]);
    SetLightKeyword(light);
    SetLightColorAndCookie(light, fade, device);
}

void SetLightColorAndCookie(const Light& light, float fade, GfxDevice& device)
{
    using namespace light_shader_parameters;
    const ColorRGBAf& color = light.GetFinalColor();
    SetVector(device, GetSlots().lightColor0, color.r * fade, color.g * fade, color.b * fade, color.a * fade);
    if (light.GetLightTextureID() == 0)
        return;
    Object* texture = DereferenceInstanceID(light.GetLightTextureID());
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture(kLightTextureName, texture);
}

void SetLightKeyword(const Light& light)
{
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    for (int bit = 0; bit < light_shader_parameters::kLightTypeKeywordCount; ++bit)
        keywords.Disable(bit);
    keywords.Enable(light.GetLightKeyword());
}

bool ComputeLightMatrix(const Light& light, const Matrix4x4f& worldToLight, float out[16])
{
    Matrix4x4f result;
    switch (light.GetLightTextureKind())
    {
    case kLightTextureSpot:
    {
        const float inverseRange = 1.0f / light.GetRange();
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        // w = 2·tan(half angle)·z projects the cone onto the cookie.
        Matrix4x4f projection;
        projection.Get(3, 2) = 2.0f / light.GetCotanHalfSpotAngle();
        projection.Get(3, 3) = 0.0f;
        result = projection * scale * worldToLight;
        break;
    }
    case kLightTexturePoint:
    {
        const float inverseRange = 1.0f / light.GetRange();
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        result = scale * worldToLight;
        break;
    }
    case kLightTextureDirectionalCookie:
    {
        const float inverseSize = 1.0f / light.GetCookieSize();
        Matrix4x4f translation;
        translation.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        result = translation * scale * worldToLight;
        break;
    }
    default: return false;
    }
    std::memcpy(out, result.GetPtr(), sizeof(float) * 16);
    return true;
}

GfxVertexLight ComputeVertexLightRecord(const Light& light)
{
    GfxVertexLight record;
    const Vector3f& position = light.GetWorldPosition();
    const Vector3f forward = light.GetWorldDirection();
    const auto setPosition = [&record](const Vector3f& value) {
        record.position[0] = value.x;
        record.position[1] = value.y;
        record.position[2] = value.z;
    };
    const auto setSpotDirection = [&record](float x, float y, float z) {
        record.spotDirection[0] = x;
        record.spotDirection[1] = y;
        record.spotDirection[2] = z;
    };
    switch (light.GetType())
    {
    case kLightSpot:
        setPosition(position);
        setSpotDirection(forward.x, forward.y, forward.z);
        record.spotAngle = light.GetSpotAngle();
        record.quadAtten = LightQuadraticAttenuation(light.GetRange());
        break;
    case kLightDirectional:
        setPosition(forward);
        setSpotDirection(1.0f, 0.0f, 0.0f);
        record.quadAtten = 0.0f;
        record.spotAngle = -1.0f;
        break;
    case kLightPoint:
        setPosition(position);
        setSpotDirection(1.0f, 0.0f, 0.0f);
        record.quadAtten = LightQuadraticAttenuation(light.GetRange());
        record.spotAngle = -1.0f;
        break;
    case kLightArea: break;
    default:
        ReportLogMessage("Unsupported light type", 0, __FILE__, __LINE__, kLogModeError, light.GetInstanceID());
        break;
    }
    record.type = static_cast<LightType>(light.GetType());
    const ColorRGBAf& color = light.GetFinalColor();
    record.color[0] = color.r;
    record.color[1] = color.g;
    record.color[2] = color.b;
    record.color[3] = color.a;
    record.range = light.GetRange();
    return record;
}

void SetVertexLight(Light& light, int32_t index, float fade, GfxDevice& device)
{
    if (!light.IsVertexLightRecordValid())
    {
        light.GetVertexLightRecord() = ComputeVertexLightRecord(light);
        light.SetVertexLightRecordValid(true);
    }
    GfxVertexLight& record = light.GetVertexLightRecord();
    const ColorRGBAf& color = light.GetFinalColor();
    record.color[0] = color.r * fade;
    record.color[1] = color.g * fade;
    record.color[2] = color.b * fade;
    device.SetLight(index, record);
}

void SetupVertexLights(int32_t count, const ActiveLight* const* lights, GfxDevice& device)
{
    const int32_t n = std::max(0, std::min(GetGraphicsCaps().maxLights, count));
    for (int32_t i = 0; i < n; ++i)
        SetVertexLight(*lights[i]->light, i, lights[i]->fade, device);
    device.DisableLights(n);
}

void SetLightScissor(const Rectf& lightRect, const Rectf& cameraPixelRect, GfxDevice& device)
{
    const Rectf scaled(lightRect.x * cameraPixelRect.width + cameraPixelRect.x,
                       lightRect.y * cameraPixelRect.height + cameraPixelRect.y, lightRect.width * cameraPixelRect.width,
                       lightRect.height * cameraPixelRect.height);
    RectInt pixels = RoundRectToPixels(scaled);
    FlipRectForRenderTarget(device, pixels);
    device.SetScissorRect(pixels.x, pixels.y, pixels.width, pixels.height);
}

void RestoreScissor(bool wasEnabled, const int32_t rect[4], GfxDevice& device)
{
    if (wasEnabled)
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        device.DisableScissor();
}
