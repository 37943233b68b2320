// The deferred path's light pass: every visible light drawn into the light buffer as a mesh
// volume or a screen quad, the main directional light's shadow collected in screen space first.
#include "Runtime/Camera/PrePassRenderLoop.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BuiltinParamSlots.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>
#include <string>

namespace prepass_light_pass
{
constexpr int32_t kMeshClassID = 43;
constexpr int32_t kCameraSide = -1;
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kWholeTextureFace = -1;
constexpr int32_t kRendererMetal = 16;
// A point light taller than this part of the view gets the finer sphere.
constexpr float kIcosphereScreenHeight = 0.25f;
constexpr float kReceiverMargin = 0.01f;
// Compare functions and stencil operations as the device tables number them.
constexpr int32_t kCompareEqual = 3, kCompareLessEqual = 4, kCompareGreater = 5, kCompareNotEqual = 6,
                  kCompareAlways = 8;
constexpr int32_t kStencilKeep = 0, kStencilZero = 1, kStencilInvert = 5;
constexpr int32_t kCullOff = 0, kCullFront = 1, kCullBack = 2;

HiddenMaterial g_LightingMaterial("Hidden/Internal-PrePassLighting", "Internal-PrePassLighting.shader");
HiddenMaterial g_CollectMaterial("Hidden/Internal-PrePassCollectShadows", "Internal-PrePassCollectShadows.shader");

struct LightMesh
{
    const char* name;
    PPtr<Object> mesh;
};
LightMesh g_LightMeshes[] = {{"icosahedron.fbx", {}}, {"icosphere.fbx", {}}, {"pyramid.fbx", {}}};

struct Names
{
    int lightmapFade = -1, lightShadowData = -1, world2Shadow = -1, lightMatrix = -1;
    int shadowOffsets[4] = {-1, -1, -1, -1};
    int32_t lightPos = 0, lightDir = 0, lightColor = 0, lightAsQuad = 0, lightTexture = 0, attenuation = 0,
            shadowMap = 0, depthTexture = 0, normalsTexture = 0;
};

const Names& GetNames()
{
    static const Names names = [] {
        InitBuiltinParamNames();
        Names n;
        FindBuiltinVectorParam("kesto_LightmapFade", n.lightmapFade);
        FindBuiltinVectorParam("_LightShadowData", n.lightShadowData);
        FindBuiltinMatrixParam("_World2Shadow", n.world2Shadow);
        FindBuiltinMatrixParam("_LightMatrix0", n.lightMatrix);
        for (int i = 0; i < 4; ++i)
            FindBuiltinVectorParam(("_ShadowOffsets" + std::to_string(i)).c_str(), n.shadowOffsets[i]);
        n.lightPos = FastPropertyName::FromString("_LightPos");
        n.lightDir = FastPropertyName::FromString("_LightDir");
        n.lightColor = FastPropertyName::FromString("_LightColor");
        n.lightAsQuad = FastPropertyName::FromString("_LightAsQuad");
        n.lightTexture = FastPropertyName::FromString("_LightTexture0");
        n.attenuation = FastPropertyName::FromString("_LightTextureB0");
        n.shadowMap = FastPropertyName::FromString("_ShadowMapTexture");
        n.depthTexture = FastPropertyName::FromString("_CameraDepthTexture");
        n.normalsTexture = FastPropertyName::FromString("_CameraNormalsTexture");
        return n;
    }();
    return names;
}

Object* GetLightMesh(PrePassLightShape shape)
{
    LightMesh& slot = g_LightMeshes[shape == PrePassLightShape::Icosahedron ? 0 : shape == PrePassLightShape::Icosphere ? 1 : 2];
    if (Object* mesh = slot.mesh)
        return mesh;
    Object* found = GetBuiltinResourceTable().GetResource(kMeshClassID, slot.name);
    slot.mesh = PPtr<Object>(found != nullptr ? found->GetInstanceID() : 0);
    return found;
}

void ReleaseTexture(Object* texture)
{
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); texture != nullptr && textures.releaseTemporary)
        textures.releaseTemporary(*texture);
}

void ClearColor(bool hdr)
{
    const float neutral = hdr ? 0.0f : 1.0f;
    const float color[4] = {neutral, neutral, neutral, neutral};
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->Clear(kGfxClearColor, color, 1.0f, 0);
}

float LinearIf(bool linear, float value)
{
    return linear ? LinearChannelFromSRGB(value) : value;
}

Matrix4x4f LightMatrix(Light& light)
{
    Matrix4x4f matrix;
    GameObject* gameObject = light.GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        matrix.SetTR(transform->GetPosition(), transform->GetRotation());
    return matrix;
}

// The main light's shadow collected from its map into a screen-sized texture.
Object* CollectScreenSpaceShadow(CameraRenderLoop& loop, Object& shadowMap, int32_t shadowType)
{
    Material* collect = g_CollectMaterial.Get();
    GfxDevice& device = *GetCurrentGfxDevice();
    if (collect == nullptr)
        return nullptr;
    SetShadowKeywords(kLightDirectional, shadowType, false, false);
    Object* collected = AcquirePrePassTexture(kCameraSide, kCameraSide, 0, 0, kReadWriteLinear);
    if (collected == nullptr)
        return nullptr;
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.bindTargets != nullptr)
        textures.bindTargets(collected, 0, nullptr, nullptr, 0, kWholeTextureFace);
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(kGfxClearColor, clearColor, 1.0f, 0);
    LoadFullTargetOrtho(false, device, -1.0f, 100.0f);
    collect->SetTexture(GetNames().shadowMap, &shadowMap);
    collect->ApplyPass(0);
    Camera& camera = loop.GetCamera();
    const float farPlane = camera.GetProjectionFar();
    Matrix4x4f cameraMatrix;
    GameObject* gameObject = camera.GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        cameraMatrix.SetTRInverse(transform->GetPosition(), transform->GetRotation());
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
    {
        const Vector3f ray = cameraMatrix.MultiplyPoint3(camera.ViewportToWorldPoint(Vector3f(u, v, farPlane)));
        device.ImmediateTexCoord(0, u, v, 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(u, v, 0.1f);
    }
    device.ImmediateEnd();
    return collected;
}

struct LightPassState
{
    CameraRenderLoop& loop;
    Material& lighting;
    Object* cameraTarget;
    Object*& lightBuffer;
    const ShadowCullContext* shadowContext;
    int32_t qualityShadows;
    int32_t lightmapsMode;
    const DeviceStencilState* stencilOff;
    const MinMaxAABB& receiverBounds;
    const Matrix4x4f& savedView;
    const Matrix4x4f& savedProjection;
    const Vector4f& fade;
    const LayerStencilTable& table;
    bool hdr;
    bool linear;
};

void DrawLightShape(CameraRenderLoop& loop, const ActiveLight& active, const Vector3f& position,
                    const Matrix4x4f& lightMatrix, bool asQuad)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    const Light& light = *active.light;
    ShaderChannelMap channels;
    channels.Bind(static_cast<int>(ShaderChannel::Vertex), StandardInputForChannel(static_cast<int>(ShaderChannel::Vertex)));
    if (static_cast<int32_t>(device.GetRenderer()) == kRendererMetal)
        channels.Bind(static_cast<int>(ShaderChannel::Normal), StandardInputForChannel(static_cast<int>(ShaderChannel::Normal)));
    const PrePassLightShape shape = asQuad ? PrePassLightShape::Quad : ChoosePrePassLightShape(active);
    const PrePassSeams& seams = GetPrePassSeams();
    Object* mesh = shape != PrePassLightShape::Quad && seams.drawMesh != nullptr ? GetLightMesh(shape) : nullptr;
    if (mesh != nullptr)
    {
        Matrix4x4f matrix;
        if (shape == PrePassLightShape::Pyramid)
        {
            matrix = lightMatrix;
            const float range = light.GetRange();
            const float side = range / light.GetCotanHalfSpotAngle();
            for (int row = 0; row < 3; ++row)
            {
                matrix.Get(row, 0) *= side;
                matrix.Get(row, 1) *= side;
                matrix.Get(row, 2) *= range;
            }
        }
        else
        {
            matrix.SetTranslate(position);
            const float range = light.GetRange();
            for (int row = 0; row < 3; ++row)
                matrix.Get(row, row) = range;
        }
        seams.drawMesh(channels, *mesh, matrix);
        return;
    }
    // Directional and area lights, lights crossing both planes, and a missing light mesh: a quad
    // over the light's screen rectangle whose normals carry the view rays.
    Camera& camera = loop.GetCamera();
    const Rectf& r = active.screenRect;
    const float z = camera.GetProjectionNear() * 1.001f;
    const Vector3f corners[4] = {camera.ViewportToCameraPoint(Vector3f(r.x, r.y, z)),
                                 camera.ViewportToCameraPoint(Vector3f(r.x, r.y + r.height, z)),
                                 camera.ViewportToCameraPoint(Vector3f(r.x + r.width, r.y + r.height, z)),
                                 camera.ViewportToCameraPoint(Vector3f(r.x + r.width, r.y, z))};
    const float positions[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    DeviceViewProjectionScope viewProjection(device);
    LoadFullTargetOrtho(true, device, 0.0f, camera.GetProjectionFar());
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateNormal(corners[i].x, corners[i].y, corners[i].z);
        device.ImmediateVertex(positions[i][0], positions[i][1], 0.0f);
    }
    device.ImmediateEnd();
}

Object* RenderLight(LightPassState& state, const ActiveLight& active, bool isMain)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    const Names& names = GetNames();
    Light& light = *active.light;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const int32_t type = light.GetType();
    const int32_t lightmapping = active.lightmapping;
    const Matrix4x4f lightMatrix = LightMatrix(light);
    const Vector3f position = lightMatrix.GetPosition();
    const Vector3f forward = lightMatrix.GetAxisZ();

    if (state.lightBuffer == nullptr)
    {
        const int32_t format = state.hdr ? device.GetDefaultHDRRTFormat() : 0;
        state.lightBuffer = AcquirePrePassTexture(kCameraSide, kCameraSide, 0, format, kReadWriteLinear);
        if (state.lightBuffer == nullptr)
            return nullptr;
        BindPrePassColorWithDepth(state.lightBuffer, state.cameraTarget);
        ClearColor(state.hdr);
    }
    SetLightKeyword(light);

    const ColorRGBAf& color = light.GetColor();
    const float scale = light.GetIntensity() * 2.0f;
    const float lightColor[4] = {LinearIf(state.linear, color.r) * scale, LinearIf(state.linear, color.g) * scale,
                                 LinearIf(state.linear, color.b) * scale, color.a * scale};

    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    Matrix4x4f matrix0 = worldToLight;
    if (type == kLightDirectional)
    {
        Matrix4x4f s, t;
        s.SetScale(Vector3f(1.0f / light.GetCookieSize(), 1.0f / light.GetCookieSize(), 0.0f));
        t.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        matrix0 = t * s * worldToLight;
    }
    else if (type == kLightSpot)
    {
        Matrix4x4f p, s, t;
        p.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
        s.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        t.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        matrix0 = t * p * s * worldToLight;
    }
    SetBuiltinMatrix(device, names.lightMatrix, matrix0);

    Object* cookie = light.HasCookie() ? DereferenceInstanceID(light.GetCookie().GetInstanceID()) : nullptr;
    if (cookie == nullptr && type == kLightSpot)
        if (RenderSettings* settings = GetRenderSettingsIfExists())
            cookie = settings->GetDefaultSpotCookie();
    if (cookie != nullptr)
        state.lighting.SetTexture(names.lightTexture, cookie);

    const bool asQuad = (active.crossesNearPlane && active.crossesFarPlane) || type == kLightDirectional;
    ShaderPropertySheet& globals = GetGlobalShaderProperties();
    globals.SetFloat(names.lightAsQuad, asQuad ? 1.0f : 0.0f);
    const float range = light.GetRange();
    globals.SetVectorComponents(names.lightPos, position.x, position.y, position.z, 1.0f / (range * range));
    globals.SetVectorComponents(names.lightDir, forward.x, forward.y, forward.z, 0.0f);
    globals.SetVector(names.lightColor, lightColor);
    if (Object* attenuation = GetBuiltinAttenuationTextureObject())
        state.lighting.SetTexture(names.attenuation, attenuation);

    Object* shadowTexture = nullptr;
    const float strength = light.GetShadows().m_Strength;
    if (active.shadowedLightIndex >= 0 && state.shadowContext != nullptr && !state.receiverBounds.IsEmpty() &&
        state.qualityShadows != 0)
    {
        const int32_t shadowType = state.qualityShadows == 1 && light.GetShadowType() != kShadowNone ? kShadowHard
                                                                                                      : light.GetShadowType();
        SetShadowKeywords(type, shadowType, false, true);
        device.SetViewMatrix(state.loop.GetWorldToCamera());
        device.SetStencilState(state.stencilOff, 0);
        ShadowCullContext context = *state.shadowContext;
        Matrix4x4f worldToShadow[4];
        Object* shadowMap = RenderShadowMapForLight(context, active, state.receiverBounds, false, worldToShadow);
        if (shadowMap == nullptr)
            ResetShadowKeywords();
        else
        {
            SetBuiltinVector(device, names.lightShadowData, 1.0f - strength, 0.0f, 0.0f, 0.0f);
            shadowTexture = shadowMap;
            if (type == kLightSpot || type == kLightDirectional)
                SetBuiltinMatrix(device, names.world2Shadow, worldToShadow[0]);
            if (type == kLightDirectional)
            {
                SetCascadeShaderParams(worldToShadow, context.splitDistances, context.cascadeSpheres);
                shadowTexture = CollectScreenSpaceShadow(state.loop, *shadowMap, shadowType);
                ReleaseTexture(shadowMap);
                SetShadowKeywords(kLightDirectional, shadowType, true, true);
                if (shadowTexture != nullptr && shadowType == kShadowSoft && SoftShadowsEnabled())
                    shadowTexture = BlurScreenSpaceShadows(*shadowTexture, state.loop.GetCamera().GetProjectionFar(),
                                                           light.GetShadows().m_Softness,
                                                           light.GetShadows().m_SoftnessFade);
                // Without the collect shader the light is drawn unshadowed.
                if (shadowTexture == nullptr)
                    ResetShadowKeywords();
            }
            if (shadowTexture != nullptr)
            {
                int32_t width = 1, height = 1;
                if (textures.getSize != nullptr)
                    textures.getSize(*shadowTexture, width, height);
                const float hx = 0.5f / static_cast<float>(width), hy = 0.5f / static_cast<float>(height);
                SetBuiltinVector(device, names.shadowOffsets[0], -hx, -hy, 0.0f, 0.0f);
                SetBuiltinVector(device, names.shadowOffsets[1], hx, -hy, 0.0f, 0.0f);
                SetBuiltinVector(device, names.shadowOffsets[2], -hx, hy, 0.0f, 0.0f);
                SetBuiltinVector(device, names.shadowOffsets[3], hx, hy, 0.0f, 0.0f);
                state.lighting.SetTexture(names.shadowMap, shadowTexture);
            }
            BindPrePassColorWithDepth(state.lightBuffer, state.cameraTarget);
        }
        device.SetProjectionMatrix(state.savedProjection);
        device.SetViewMatrix(state.savedView);
        SetCameraWorldClipPlanes(device);
        device.SetWorldTransformType(0, false);
    }
    else
        ResetShadowKeywords();

    const int32_t passCount = lightmapping == 0 || (lightmapping == 1 && state.lightmapsMode != 1) ? 1 : 2;
    const uint32_t layerBits = LightLayerStencilBits(light.GetCullingMask(), state.table);
    const bool local = type == kLightSpot || type == kLightPoint;
    const bool marked = !active.crossesNearPlane && !active.crossesFarPlane && lightmapping == 0 && local;
    GfxBlendState blend;
    blend.srcBlend = 1;
    blend.dstBlend = 0;
    if (marked)
    {
        if (Material* defaultMaterial = Material::GetDefault())
            defaultMaterial->ApplyPass(0);
        blend.renderTargetWriteMask = 0;
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
        device.SetRasterState(device.CreateRasterState(GfxRasterState{kCullOff, 0, 0.0f}));
        device.SetDepthState(device.CreateDepthState(GfxDepthState{false, kCompareLessEqual}));
        GfxStencilState mark;
        mark.stencilEnable = true;
        mark.readMask = 0xFF;
        mark.writeMask = kPrePassStencilMark;
        mark.stencilFuncFront = mark.stencilFuncBack = layerBits != 0 ? kCompareNotEqual : kCompareAlways;
        mark.stencilPassOpFront = mark.stencilPassOpBack = kStencilKeep;
        mark.stencilFailOpFront = mark.stencilFailOpBack = kStencilKeep;
        mark.stencilZFailOpFront = mark.stencilZFailOpBack = kStencilInvert;
        device.SetStencilState(device.CreateStencilState(mark), static_cast<int>(layerBits | 0xC0));
        DrawLightShape(state.loop, active, position, lightMatrix, asQuad);
        blend.renderTargetWriteMask = 15;
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    }

    const Vector4f& fade = state.fade;
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        const bool first = lightmapping == 0 || pass == 0;
        if (first)
        {
            SetBuiltinVector(device, names.lightmapFade, fade.x, fade.y, 0.0f, 0.0f);
            SetBuiltinVector(device, names.lightShadowData, 1.0f - strength, fade.y, fade.z, fade.w);
        }
        else
        {
            SetBuiltinVector(device, names.lightmapFade, fade.x, fade.y, fade.z, fade.w);
            SetBuiltinVector(device, names.lightShadowData, 1.0f - strength, fade.y, 0.0f, 0.0f);
        }
        state.lighting.ApplyPass(state.lighting.GetPassCount() >= 2 && state.hdr ? 1 : 0);

        GfxStencilState stencil;
        stencil.stencilEnable = true;
        uint32_t readMask = !first ? 0xE0 : lightmapping != 0 ? 0xC0 : 0x80;
        readMask |= layerBits;
        uint32_t ref = (pass == 0 && lightmapping != 0 ? 64u : 0u) + 128u;
        stencil.writeMask = 0xFF;
        stencil.stencilFuncFront = stencil.stencilFuncBack = kCompareEqual;
        if (marked)
        {
            stencil.writeMask = kPrePassStencilMark;
            stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilZero;
            stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilZero;
            stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilZero;
            readMask |= kPrePassStencilMark;
            ref |= kPrePassStencilMark;
        }
        stencil.readMask = static_cast<uint8_t>(readMask);
        device.SetStencilState(device.CreateStencilState(stencil), static_cast<int>(ref));
        const bool inside = active.crossesNearPlane && !active.crossesFarPlane && local;
        device.SetRasterState(device.CreateRasterState(GfxRasterState{inside ? kCullFront : kCullBack, 0, 0.0f}));
        device.SetDepthState(device.CreateDepthState(GfxDepthState{false, inside ? kCompareGreater : kCompareLessEqual}));
        DrawLightShape(state.loop, active, position, lightMatrix, asQuad);
    }

    if (!isMain && shadowTexture != nullptr)
    {
        ReleaseTexture(shadowTexture);
        return nullptr;
    }
    return shadowTexture;
}
} // namespace prepass_light_pass

namespace light_pass = prepass_light_pass;

uint32_t LightLayerStencilBits(uint32_t cullingMask, const LayerStencilTable& table)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint32_t bits = 0;
    for (int32_t layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && table.stencilBit[layer] >= 0)
            bits |= 1u << table.stencilBit[layer];
    return bits;
}

PrePassLightShape ChoosePrePassLightShape(const ActiveLight& light)
{
    if ((light.crossesNearPlane && light.crossesFarPlane) || light.type == kLightDirectional ||
        light.type == kLightArea)
        return PrePassLightShape::Quad;
    if (light.type == kLightSpot)
        return PrePassLightShape::Pyramid;
    return light.screenRect.height > light_pass::kIcosphereScreenHeight ? PrePassLightShape::Icosphere
                                                                         : PrePassLightShape::Icosahedron;
}

void PrePassRenderLighting(PrePassContext& context, const ActiveLights& lights, Object* cameraTarget,
                           Object* depthTexture, Object& normalsBuffer, Object*& lightBuffer, const Vector4f& shadowFade,
                           const LayerStencilTable& table, const MinMaxAABB& receiverBounds)
{
    using namespace light_pass;
    GfxDevice& device = *GetCurrentGfxDevice();
    CameraRenderLoop& loop = *context.loop;
    const Names& names = GetNames();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const int32_t qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const int32_t lightmapsMode = lightmaps != nullptr ? lightmaps->GetLightmapsMode() : 0;
    MinMaxAABB bounds = receiverBounds;
    if (!bounds.IsEmpty())
    {
        const Vector3f margin(kReceiverMargin, kReceiverMargin, kReceiverMargin);
        bounds.m_Min = bounds.m_Min - margin;
        bounds.m_Max = bounds.m_Max + margin;
    }
    Material* lighting = g_LightingMaterial.Get();
    const bool hdr = loop.GetCamera().IsHDRActive();

    if (textures.setGlobalTexture != nullptr)
    {
        if (GetGraphicsCaps().hasNativeDepthTexture && depthTexture != nullptr)
            textures.setGlobalTexture("_CameraDepthTexture", depthTexture);
        textures.setGlobalTexture("_CameraNormalsTexture", &normalsBuffer);
    }

    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWorldTransformType(0, false);
    GfxStencilState off;
    const DeviceStencilState* stencilOff = device.CreateStencilState(off);
    {
        DeviceMatrixScope matrices(device);
        device.SetWorldMatrix(Matrix4x4f());
        Matrix4x4f savedView, savedProjection;
        CopyMatrix4x4(device.GetViewMatrix(), savedView.GetPtr());
        CopyMatrix4x4(device.GetProjectionMatrix(), savedProjection.GetPtr());
        const CullResults* results = loop.GetCullResults();
        // Without the lighting shader every light is skipped: the buffer keeps its neutral value.
        if (lighting != nullptr)
        {
            LightPassState state{loop,    *lighting,  cameraTarget,  lightBuffer,     results != nullptr ? results->shadowCullContext : nullptr,
                                 qualityShadows, lightmapsMode, stencilOff, bounds, savedView, savedProjection,
                                 shadowFade, table, hdr, IsLinearColorSpace()};
            const ActiveLight* main = lights.GetMainLight();
            for (const ActiveLight& active : lights.lights)
                if (&active != main && active.onScreen && active.light != nullptr)
                    RenderLight(state, active, false);
            if (main != nullptr && main->light != nullptr)
                if (Object* shadow = RenderLight(state, *main, true))
                    loop.AddTemporaryTexture(shadow);
        }
        ResetShadowKeywords();
        if (lightmapsMode == LightmapSettings::kDualLightmaps)
            SetBuiltinVector(device, names.lightmapFade, shadowFade.x, shadowFade.y, shadowFade.z, shadowFade.w);
        else
            SetBuiltinVector(device, names.lightmapFade, shadowFade.x, shadowFade.y, 1.0f, 1.0f);
        device.SetStencilState(stencilOff, 0);
        if (lightBuffer == nullptr && textures.acquireTemporary != nullptr)
        {
            lightBuffer = textures.acquireTemporary(16, 16, 0, 0, 0, 1);
            if (lightBuffer != nullptr && textures.bindTargets != nullptr)
            {
                textures.bindTargets(lightBuffer, 0, nullptr, nullptr, 0, kWholeTextureFace);
                ClearColor(hdr);
            }
        }
    }
    device.SetWireframe(wireframe);
}
