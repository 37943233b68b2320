#include "Runtime/Camera/ShadowMaps.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BuiltinParamSlots.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/DirectionalShadowProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Camera/ShadowCasterDrawing.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace shadow_maps
{
enum ShadowKeyword : int
{
    kOff,
    kDepth,
    kScreen,
    kCube,
    kSoft,
    kSplitSpheres,
    kNative,
    kShadowKeywordCount,
};
constexpr const char* kKeywordNames[kShadowKeywordCount] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
                                                            "SHADOWS_CUBE", "SHADOWS_SOFT",          "SHADOWS_SPLIT_SPHERES",
                                                            "SHADOWS_NATIVE"};
// Maps of the larger sizes are allowed from this much video memory on.
constexpr float kLargeVideoMemoryMB = 480.0f;
constexpr float kBudgetShare = 0.3f;
constexpr int32_t kMinimumSide = 5;
constexpr float kDirectionalSizeFactor = 3.8f;
constexpr float kSpotNearFraction = 0.04f;
constexpr float kPointNearFraction = 0.01f;
constexpr float kPointNearLimit = 0.01f;
constexpr float kPointFarFraction = 1.01f;
constexpr const char* kShadowMapTextureName = "_ShadowMapTexture";
// The face argument that binds a 2D texture.
constexpr int32_t kWholeTexture = -1;

struct Names
{
    int keywords[kShadowKeywordCount];
    int32_t projectionParams;
    int lightShadowBias, lightPositionRange, splitsNear, splitsFar, splitSqRadii;
    int lightShadowData, lightmapFade, fadeCenterAndType;
    int shadowOffsets[4];
    int splitSpheres[4];
    int world2Shadow[4];
};

int VectorSlot(const char* name)
{
    int index = -1;
    FindBuiltinVectorParam(name, index);
    return index;
}

const Names& GetNames()
{
    static const Names names = [] {
        InitBuiltinParamNames();
        Names n{};
        for (int i = 0; i < kShadowKeywordCount; ++i)
            n.keywords[i] = FindOrAddShaderKeyword(kKeywordNames[i]);
        n.projectionParams = FastPropertyName::FromString("_ShadowProjectionParams");
        n.lightShadowBias = VectorSlot("kesto_LightShadowBias");
        n.lightPositionRange = VectorSlot("_LightPositionRange");
        n.splitsNear = VectorSlot("_LightSplitsNear");
        n.splitsFar = VectorSlot("_LightSplitsFar");
        n.splitSqRadii = VectorSlot("kesto_ShadowSplitSqRadii");
        n.lightShadowData = VectorSlot("_LightShadowData");
        n.lightmapFade = VectorSlot("kesto_LightmapFade");
        n.fadeCenterAndType = VectorSlot("kesto_ShadowFadeCenterAndType");
        for (int i = 0; i < 4; ++i)
            n.shadowOffsets[i] = VectorSlot(("_ShadowOffsets" + std::to_string(i)).c_str());
        FastPropertyName::FromString(kShadowMapTextureName);
        for (int i = 0; i < 4; ++i)
        {
            n.splitSpheres[i] = VectorSlot(("kesto_ShadowSplitSpheres" + std::to_string(i)).c_str());
            n.world2Shadow[i] = -1;
            FindBuiltinMatrixParam(i == 0 ? "_World2Shadow" : ("_World2Shadow" + std::to_string(i)).c_str(),
                                   n.world2Shadow[i]);
        }
        return n;
    }();
    return names;
}

int32_t NextPowerOfTwo(int32_t x)
{
    uint32_t v = static_cast<uint32_t>(x) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int32_t>(v + 1u);
}

int32_t QualityShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}

bool IsEmptyBounds(const MinMaxAABB& bounds)
{
    return bounds.IsEmpty();
}

struct EstimateContext
{
    int32_t format;
    bool cube;
};

int32_t EstimateKB(int32_t width, int32_t height, void* user)
{
    const EstimateContext& context = *static_cast<const EstimateContext*>(user);
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const int32_t bytes = textures.estimateMemory != nullptr
                              ? textures.estimateMemory(width, height, context.format, context.cube)
                              : width * height * 4;
    return bytes / 1024;
}

void SetProjectionParams(float nearPlane, float farPlane)
{
    const float value[4] = {0.0f, nearPlane, farPlane, 0.0f};
    GetGlobalShaderProperties().SetVector(GetNames().projectionParams, value);
}

void BindAndClear(GfxDevice& device, Object& texture, int32_t face)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.bindTargets != nullptr)
        textures.bindTargets(&texture, 0, nullptr, nullptr, 0, face);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, white, 1.0f, 0);
}

void RenderSpotShadowMap(ShadowCullContext& context, const Light& light, Object& texture,
                         DynamicArray<ShadowCasterEntry>& casters, DynamicArray<ShadowCasterMaterial>& materials,
                         Matrix4x4f matrices[4])
{
    GfxDevice& device = *GetCurrentGfxDevice();
    BindAndClear(device, texture, kWholeTexture);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f view = flip * light.GetWorldToLocalMatrix();
    const float range = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), kSpotNearFraction * range, range);
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    SetCameraWorldClipPlanes(device);
    SetBuiltinVector(device, GetNames().lightShadowBias, light.GetShadows().m_Bias, 0.0f, 0.0f, 0.0f);
    matrices[0] = ShadowTextureMatrix() * projection * view;
    SetProjectionParams(kSpotNearFraction * range, range);
    RenderShadowCasters(0, casters, materials, context);
}

// Rotation rows of the six cube faces, looking along +X, -X, +Y, -Y, +Z, -Z.
constexpr float kCubeFaceBasis[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

void RenderPointShadowMap(ShadowCullContext& context, const Light& light, Object& texture,
                          DynamicArray<ShadowCasterEntry>& casters, DynamicArray<ShadowCasterMaterial>& materials)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVector(device, GetNames().lightPositionRange, position.x, position.y, position.z, 1.0f / range);
    for (int face = 0; face < 6; ++face)
    {
        BindAndClear(device, texture, face);
        Matrix4x4f view;
        PointLightFaceView(face, position, view);
        const float nearPlane = std::min(kPointNearFraction * range, kPointNearLimit);
        const float farPlane = kPointFarFraction * range;
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(projection);
        SetCameraWorldClipPlanes(device);
        SetProjectionParams(nearPlane, farPlane);
        Plane planes[6];
        ExtractProjectionPlanes(projection * view, planes);
        for (ShadowCasterEntry& caster : casters)
            caster.cascadeMask = AABBInsidePlanes(*caster.bounds, planes, 4) ? 1 : 0;
        RenderShadowCasters(0, casters, materials, context);
    }
}
} // namespace shadow_maps

void PointLightFaceView(int face, const Vector3f& lightPosition, Matrix4x4f& view)
{
    const auto& basis = shadow_maps::kCubeFaceBasis[face];
    Matrix4x4f rotation;
    rotation.SetBasisRows(Vector3f(basis[0][0], basis[0][1], basis[0][2]), Vector3f(basis[1][0], basis[1][1], basis[1][2]),
                          Vector3f(basis[2][0], basis[2][1], basis[2][2]));
    Matrix4x4f translation;
    translation.SetTranslate(-lightPosition);
    view = rotation * translation;
}

Matrix4x4f ShadowTextureMatrix()
{
    Matrix4x4f t;
    t.SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        t.Get(row, row) = 0.5f;
        t.Get(row, 3) = 0.5f;
    }
    return t;
}

void InitializeShadowKeywords()
{
    shadow_maps::GetNames();
}

void ResetShadowKeywords()
{
    using namespace shadow_maps;
    const Names& names = GetNames();
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    keywords.Enable(names.keywords[kOff]);
    for (int i = kDepth; i < kShadowKeywordCount; ++i)
        keywords.Disable(names.keywords[i]);
}

void SetShadowKeywords(int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed)
{
    using namespace shadow_maps;
    const Names& names = GetNames();
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    const bool native = GetGraphicsCaps().hasNativeShadowMap;
    auto set = [&](int keyword, bool on) {
        if (on)
            keywords.Enable(names.keywords[keyword]);
        else
            keywords.Disable(names.keywords[keyword]);
    };
    set(kOff, false);
    set(kNative, false);
    set(kSoft, shadowType == kShadowSoft && softAllowed);
    set(kSplitSpheres, lightType == kLightDirectional && shadowType != kShadowNone && QualityShadowProjection() == 1);
    if (screenSpace)
    {
        set(kScreen, true);
        set(kDepth, false);
        set(kCube, false);
        set(kNative, native);
    }
    else if (lightType == kLightPoint)
    {
        set(kCube, true);
        set(kDepth, false);
        set(kScreen, false);
    }
    else
    {
        set(kDepth, true);
        set(kCube, false);
        set(kScreen, false);
        set(kNative, native && (lightType == kLightDirectional || lightType == kLightSpot));
    }
}

bool ShadowsSupportedByDevice()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const bool renderTextures = textures.isUsable != nullptr && textures.isUsable();
    return caps.shaderCaps >= 20 && renderTextures && caps.supportsRenderTextureFormat[kShadowMapDepthFormat] &&
           caps.hasRenderToCubemap && caps.npot != 0;
}

bool SoftShadowsEnabled()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return !GetGraphicsCaps().disableSoftShadows && quality != nullptr && quality->GetCurrent().shadows >= 2 &&
           quality->GetShadowDistance() > 0.0f;
}

int32_t ComputeShadowMapSize(const ShadowMapSizeInput& input)
{
    using namespace shadow_maps;
    const bool large = input.videoMemoryMB >= kLargeVideoMemoryMB;
    int32_t size = 0;
    switch (input.lightType)
    {
    case kLightDirectional:
        size = NextPowerOfTwo(static_cast<int32_t>(static_cast<int32_t>(std::max(input.pixelWidth, input.pixelHeight)) *
                                                   kDirectionalSizeFactor)) >>
               input.resolutionShift;
        return size < 32 ? 32 : std::min(size, std::min(large ? 4096 : 2048, input.maxRenderBufferSize));
    case kLightSpot:
        size = NextPowerOfTwo(static_cast<int32_t>(
                   2.0f * std::max(input.lightRectWidth * input.pixelWidth, input.lightRectHeight * input.pixelHeight))) >>
               input.resolutionShift;
        return size < 16 ? 16 : std::min(size, std::min(large ? 2048 : 1024, input.maxRenderBufferSize));
    case kLightPoint:
        size = NextPowerOfTwo(static_cast<int32_t>(
                   std::max(input.lightRectWidth * input.pixelWidth, input.lightRectHeight * input.pixelHeight))) >>
               input.resolutionShift;
        return size < 16 ? 16 : std::min(size, std::min(large ? 1024 : 512, input.maxCubeMapSize));
    default:
        return 128;
    }
}

void FitShadowMapToBudget(int32_t& width, int32_t& height, int32_t budgetKB, int32_t (*estimateKB)(int32_t, int32_t, void*),
                          void* user)
{
    for (;;)
    {
        if (estimateKB(width, height, user) < budgetKB)
            return;
        const int32_t oldWidth = width, oldHeight = height;
        width /= 2;
        height /= 2;
        if (oldWidth < 10 || oldHeight <= 9)
            return;
    }
}

Object* RenderShadowMapForLight(ShadowCullContext& context, const ActiveLight& active, const MinMaxAABB& receiverBounds,
                                bool unusedLightmapFlag, Matrix4x4f matrices[4])
{
    using namespace shadow_maps;
    (void)unusedLightmapFlag;
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr || active.light == nullptr || context.camera == nullptr ||
        context.sceneResults == nullptr || IsEmptyBounds(receiverBounds))
        return nullptr;
    GfxDevice& device = *devicePointer;
    const Light& light = *active.light;
    const int32_t type = light.GetType();
    context.resolutionShift = 3 - light.GetShadowResolution();

    Camera& camera = *context.camera;
    context.cascadeCount = 1;
    context.splitDistances[0] = camera.GetNear();
    context.splitDistances[1] = context.shadowDistance;
    context.splitFractions[0] = 0.0f;
    context.splitFractions[1] = 1.0f;
    if (type == kLightDirectional && !camera.GetOrthographic())
    {
        for (int i = 1; i <= 3; ++i)
        {
            context.splitDistances[i + 1] = context.splitDistances[i] * 1.1f;
            context.splitFractions[i + 1] = context.splitFractions[i] * 1.1f;
        }
    }
    for (Vector4f& sphere : context.cascadeSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    for (int i = 1; i < 4; ++i)
        matrices[i].SetZero();

    const GraphicsCaps& caps = GetGraphicsCaps();
    ShadowMapSizeInput sizeInput;
    sizeInput.lightType = type;
    sizeInput.pixelWidth = context.viewWidth;
    sizeInput.pixelHeight = context.viewHeight;
    sizeInput.lightRectWidth = active.screenRect.width;
    sizeInput.lightRectHeight = active.screenRect.height;
    sizeInput.resolutionShift = context.resolutionShift;
    sizeInput.videoMemoryMB = caps.videoMemoryMB;
    sizeInput.maxRenderBufferSize = caps.maxRenderTextureSize;
    sizeInput.maxCubeMapSize = caps.maxCubeMapSize;
    const int32_t size = ComputeShadowMapSize(sizeInput);

    const bool cube = type == kLightPoint;
    if (cube && !caps.hasRenderToCubemap)
        return nullptr;
    const int32_t format =
        cube ? kShadowMapColorFormat : (caps.hasNativeShadowMap ? kShadowMapCompareFormat : kShadowMapDepthFormat);
    int32_t width = size, height = size;
    const int64_t usedBytes = device.GetFrameStats().renderTextureBytes;
    const int32_t budgetKB =
        static_cast<int32_t>((static_cast<int32_t>(caps.videoMemoryMB * 1024.0f) - usedBytes / 1024) * kBudgetShare);
    EstimateContext estimate{format, cube};
    FitShadowMapToBudget(width, height, budgetKB, &EstimateKB, &estimate);
    if (width < kMinimumSide || height < kMinimumSide)
        return nullptr;

    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.acquireShadowMap == nullptr || textures.releaseTemporary == nullptr)
        return nullptr;
    Object* texture = textures.acquireShadowMap(width, height, format, cube,
                                                format == kShadowMapCompareFormat && light.GetShadowType() == kShadowSoft);
    if (texture == nullptr)
        return nullptr;

    CullResults& results = *context.sceneResults;
    MinMaxAABB inViewCasterBox;
    DynamicArray<int32_t> lists[kCullingNodeListCount] = {
        DynamicArray<int32_t>(kMemTempAlloc), DynamicArray<int32_t>(kMemTempAlloc), DynamicArray<int32_t>(kMemTempAlloc),
        DynamicArray<int32_t>(kMemTempAlloc), DynamicArray<int32_t>(kMemTempAlloc)};
    for (int list = 0; list < kCullingNodeListCount; ++list)
        lists[list].Reserve(results.nodeLists[list].count);
    ShadowCasterCulling::CullForLight(light, context, results.realtimeLightForLightmapped, lists);
    if (HasSceneRendererRegistry())
        GetSceneRendererRegistry().RecordVisibleNodes(lists[kCullStaticRenderers].data(), lists[kCullStaticRenderers].size(),
                                                      lists[kCullDynamicRenderers].data(),
                                                      lists[kCullDynamicRenderers].size());
    DynamicArray<ShadowCasterEntry> casters(kMemTempAlloc);
    DynamicArray<ShadowCasterMaterial> materials(kMemTempAlloc);
    casters.Reserve(64);
    materials.Reserve(64);
    ShadowCasterCulling::CollectCasters(light, context, lists, inViewCasterBox, casters, materials);
    if (casters.empty())
    {
        textures.releaseTemporary(*texture);
        return nullptr;
    }

    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    if (inViewCasterBox.IsEmpty())
        inViewCasterBox = receiverBounds;
    switch (type)
    {
    case kLightDirectional:
        RenderDirectionalShadowMap(context, light, *texture, receiverBounds, inViewCasterBox, casters, materials,
                                   matrices);
        break;
    case kLightSpot:
        RenderSpotShadowMap(context, light, *texture, casters, materials, matrices);
        break;
    case kLightPoint:
        RenderPointShadowMap(context, light, *texture, casters, materials);
        break;
    default:
        break;
    }
    device.SetWireframe(wireframe);
    return texture;
}

void SetCascadeShaderParams(const Matrix4x4f matrices[4], const float distances[5], const Vector4f spheres[4])
{
    using namespace shadow_maps;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const Names& names = GetNames();
    for (int i = 1; i < 4; ++i)
        SetBuiltinMatrix(*device, names.world2Shadow[i], matrices[i]);
    SetBuiltinVector(*device, names.splitsNear, distances[0], distances[1], distances[2], distances[3]);
    SetBuiltinVector(*device, names.splitsFar, distances[1], distances[2], distances[3], distances[4]);
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(*device, names.splitSpheres[i], spheres[i].x, spheres[i].y, spheres[i].z, spheres[i].w);
    SetBuiltinVector(*device, names.splitSqRadii, spheres[0].w, spheres[1].w, spheres[2].w, spheres[3].w);
}

void SetLightShadowParams(const Camera& camera, const Light& light, Object& shadowMap, const Matrix4x4f& worldToShadow,
                          bool dualLightmaps)
{
    using namespace shadow_maps;
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    const Names& names = GetNames();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture(kShadowMapTextureName, &shadowMap);
    SetBuiltinMatrix(device, names.world2Shadow[0], worldToShadow);
    if (light.GetType() == kLightPoint)
    {
        const Vector3f position = light.GetWorldPosition();
        SetBuiltinVector(device, names.lightPositionRange, position.x, position.y, position.z, 1.0f / light.GetRange());
    }
    Vector4f data, fade;
    ShadowCullContext::GetShadowFadeParams(camera, data, fade, light.GetShadows().m_Strength);
    SetBuiltinVector(device, names.lightmapFade, data.x, data.y, data.z, data.w);
    SetBuiltinVector(device, names.lightShadowData, data.x, data.y, dualLightmaps ? 0.0f : data.z,
                  dualLightmaps ? 0.0f : data.w);
    SetBuiltinVector(device, names.fadeCenterAndType, fade.x, fade.y, fade.z, fade.w);
    int32_t width = 1, height = 1;
    if (textures.getSize != nullptr)
        textures.getSize(shadowMap, width, height);
    const float x = 0.5f / static_cast<float>(width), y = 0.5f / static_cast<float>(height);
    SetBuiltinVector(device, names.shadowOffsets[0], -x, -y, 0.0f, 0.0f);
    SetBuiltinVector(device, names.shadowOffsets[1], x, -y, 0.0f, 0.0f);
    SetBuiltinVector(device, names.shadowOffsets[2], -x, y, 0.0f, 0.0f);
    SetBuiltinVector(device, names.shadowOffsets[3], x, y, 0.0f, 0.0f);
}
