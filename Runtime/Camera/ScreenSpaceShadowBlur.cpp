#include "Runtime/Camera/ScreenSpaceShadowBlur.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <string>

namespace screen_space_shadow_blur
{
// The screen area relative to 640 x 480 widens the taps, at most twice.
constexpr float kInverseReferenceWidth = 0.0015625f;
constexpr float kInverseReferenceHeight = 0.0020833334f;
constexpr float kMaximumScreenScale = 2.0f;
// The rotated taps cover more ground, so they need a smaller radius.
constexpr float kRotatedSoftnessScale = 0.8f;
constexpr int32_t kCameraSide = -1;
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kWholeTextureFace = -1;

HiddenMaterial g_PlainBlur("Hidden/Shadow-ScreenBlur", "Shadow-ScreenBlur.shader");
HiddenMaterial g_RotatedBlur("Hidden/Shadow-ScreenBlurRotated", "Shadow-ScreenBlurRotated.shader");

struct BlurNames
{
    int32_t mainTex, params;
    int32_t offsets[8];
};

const BlurNames& GetBlurNames()
{
    static const BlurNames names = [] {
        BlurNames n{};
        n.mainTex = FastPropertyName::FromString("_MainTex");
        n.params = FastPropertyName::FromString("kesto_ShadowBlurParams");
        for (int i = 0; i < 8; ++i)
            n.offsets[i] = FastPropertyName::FromString(("_BlurOffsets" + std::to_string(i)).c_str());
        return n;
    }();
    return names;
}
} // namespace screen_space_shadow_blur

namespace shadow_blur = screen_space_shadow_blur;

ShadowBlurSetup ComputeShadowBlurSetup(float farClip, float softness, float softnessFade, int32_t screenWidth,
                                       int32_t screenHeight, bool rotated)
{
    using namespace shadow_blur;
    ShadowBlurSetup setup;
    setup.params[0] = 0.2f / farClip;
    setup.params[1] = (4.0f / farClip) * softnessFade;
    const float area = (static_cast<float>(screenWidth) * kInverseReferenceWidth) * static_cast<float>(screenHeight) *
                       kInverseReferenceHeight;
    setup.screenScale = std::clamp(area, 1.0f, kMaximumScreenScale);
    setup.radius = (rotated ? softness * kRotatedSoftnessScale : softness) * setup.screenScale;
    return setup;
}

Object* BlurScreenSpaceShadows(Object& source, float farClip, float softness, float softnessFade)
{
    using namespace shadow_blur;
    GfxDevice* device = GetCurrentGfxDevice();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    Material* rotated = g_RotatedBlur.Get();
    const bool useRotated = rotated != nullptr && rotated->GetShader() != nullptr && rotated->GetShader()->IsSupported();
    Material* material = useRotated ? rotated : g_PlainBlur.Get();
    if (device == nullptr || material == nullptr || textures.acquireTemporary == nullptr)
        return &source;

    const BlurNames& names = GetBlurNames();
    const RectInt viewport = HasCameraRegistry() ? GetCameraRegistry().GetCurrentPixelViewport() : RectInt();
    const ShadowBlurSetup setup =
        ComputeShadowBlurSetup(farClip, softness, softnessFade, viewport.width, viewport.height, useRotated);
    GetGlobalShaderProperties().SetVector(names.params, setup.params);
    if (textures.setPointFiltering != nullptr)
        textures.setPointFiltering(source);

    Object* blurred = textures.acquireTemporary(kCameraSide, kCameraSide, 0, 0, kReadWriteLinear, 1);
    if (blurred == nullptr)
        return &source;
    if (textures.bindTargets != nullptr)
        textures.bindTargets(blurred, 0, nullptr, nullptr, 0, kWholeTextureFace);
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    {
        DeviceMatrixScope matrices(*device);
        const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device->Clear(kGfxClearColor, clearColor, 1.0f, 0);
        LoadFullTargetOrtho(false, *device, -1.0f, 100.0f);

        int32_t width = 1, height = 1;
        if (textures.getSize != nullptr)
            textures.getSize(source, width, height);
        const float texelX = 1.0f / static_cast<float>(std::max(width, 1));
        const float texelY = 1.0f / static_cast<float>(std::max(height, 1));
        for (int i = 0; i < 8; ++i)
            material->SetColor(names.offsets[i], ColorRGBAf(setup.radius * texelX * kShadowBlurPoissonDisc[i][0],
                                                            setup.radius * texelY * kShadowBlurPoissonDisc[i][1], 0.0f,
                                                            0.0f));
        material->SetTexture(names.mainTex, &source);
        material->ApplyPass(0);
        device->ImmediateBegin(GfxPrimitiveType::Quads);
        for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        {
            device->ImmediateTexCoordAll(u, v, 0.0f);
            device->ImmediateVertex(u, v, 0.0f);
        }
        device->ImmediateEnd();
    }
    if (textures.releaseTemporary != nullptr)
        textures.releaseTemporary(source);
    device->SetWireframe(wireframe);
    return blurred;
}
