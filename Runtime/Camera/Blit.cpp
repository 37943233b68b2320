#include "Runtime/Camera/Blit.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
ImageFilterState g_FilterState;
PPtr<Material> g_BlitCopyMaterial;

// Engine-internal materials are hidden and never saved.
constexpr int32_t kHiddenMaterialFlags = 13;
constexpr float kBlitQuadDepth = 0.1f;
constexpr uint32_t kBindForceResolve = 2;

int32_t MainTexProperty()
{
    static const int32_t id = FastPropertyName::FromString("_MainTex");
    return id;
}

Material* GetBlitCopyMaterial()
{
    // A material whose shader was unloaded is made again from the shader found now.
    if (Material* material = g_BlitCopyMaterial; material != nullptr && material->GetShader() != nullptr)
        return material;
    // The name map knows the shader once something loaded it; until then the built-in
    // resources hold it under its file name.
    Shader* shader = FindShaderByName("Hidden/BlitCopy");
    if (shader == nullptr)
        shader = FindBuiltinShader("Internal-BlitCopy.shader");
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateWithShader(shader, kHiddenMaterialFlags);
    g_BlitCopyMaterial = PPtr<Material>(material);
    return material;
}

// Opens a frame for a blit outside one and closes it on every way out.
class BlitFrameScope
{
public:
    explicit BlitFrameScope(GfxDevice& device) : m_Device(device), m_Opened(!device.IsInsideFrame())
    {
        if (m_Opened)
            m_Device.BeginFrame();
    }
    ~BlitFrameScope()
    {
        if (m_Opened)
            m_Device.EndFrame();
    }
    BlitFrameScope(const BlitFrameScope&) = delete;
    BlitFrameScope& operator=(const BlitFrameScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Opened;
};

bool IsMultisampledTexture(Object* texture)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    return texture != nullptr && textures.getAntiAliasing != nullptr && textures.getAntiAliasing(*texture) > 1;
}
} // namespace

ImageFilterState& GetImageFilterState()
{
    return g_FilterState;
}

void GetFilterTargetSurfaces(Object* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    color = depth = nullptr;
    GfxDevice* device = GetCurrentGfxDevice();
    if (texture == nullptr)
    {
        if (device != nullptr)
        {
            color = device->GetBackBufferColorSurface();
            depth = device->GetBackBufferDepthSurface();
        }
        return;
    }
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.getSurfaces == nullptr)
        return;
    auto surfacesOf = [&](Object& object, RenderSurfaceHandle& c, RenderSurfaceHandle& d) {
        textures.getSurfaces(object, c, d);
        if (c == nullptr && d == nullptr && textures.ensureCreated != nullptr && textures.ensureCreated(&object) != nullptr)
            textures.getSurfaces(object, c, d);
    };
    surfacesOf(*texture, color, depth);
    const ImageFilterState& state = g_FilterState;
    if (!state.inFilter || texture != state.destination || state.source == nullptr || textures.getSize == nullptr)
        return;
    int32_t width = 0, height = 0, sourceWidth = 0, sourceHeight = 0;
    if (!textures.getSize(*texture, width, height) || !textures.getSize(*state.source, sourceWidth, sourceHeight) ||
        width != sourceWidth || height != sourceHeight)
        return;
    // Same size: the destination draws against the source's depth instead of a copy of it.
    RenderSurfaceHandle sourceColor = nullptr, sourceDepth = nullptr;
    surfacesOf(*state.source, sourceColor, sourceDepth);
    depth = sourceDepth;
}

void SetBlitTarget(Object* texture, uint32_t flags)
{
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetFilterTargetSurfaces(texture, color, depth);
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.bindBlitTarget != nullptr)
        textures.bindBlitTarget(texture, color, depth, flags);
}

void DrawBlitQuad(GfxDevice& device, bool flipped, float uScale, float vScale)
{
    const float vLow = flipped ? vScale : 0.0f;
    const float vHigh = flipped ? 0.0f : vScale;
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device.ImmediateTexCoordAll(0.0f, vLow, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(0.0f, vHigh, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(uScale, vHigh, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, kBlitQuadDepth);
    device.ImmediateTexCoordAll(uScale, vLow, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, kBlitQuadDepth);
    device.ImmediateEnd();
}

void Blit(Object* source, Object* destination, Material* material, int32_t pass, bool setTarget)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || material == nullptr)
        return;
    BlitFrameScope frame(*device);
    if (!device->IsValidState())
        return;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    Object* active = textures.getActive != nullptr ? textures.getActive() : nullptr;
    const bool multisampled = IsMultisampledTexture(active);
    if (multisampled || setTarget)
        SetBlitTarget(destination, multisampled ? kBindForceResolve : 0);

    float uScale = 1.0f, vScale = 1.0f;
    bool flipped = false;
    if (source != nullptr)
    {
        if (material->HasProperty(MainTexProperty()))
            material->SetTexture(MainTexProperty(), source);
        flipped = textures.isFlipped != nullptr && textures.isFlipped(*source);
        if (textures.getBlitScale != nullptr)
            textures.getBlitScale(*source, uScale, vScale);
    }

    DeviceMatrixScope matrices(*device);
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f());

    const int32_t passCount = material->GetPassCount();
    if (pass == -1)
    {
        for (int32_t i = 0; i < passCount; ++i)
        {
            material->ApplyPass(i);
            DrawBlitQuad(*device, flipped, uScale, vScale);
        }
    }
    else if (pass >= 0 && pass < passCount)
    {
        material->ApplyPass(pass);
        DrawBlitQuad(*device, flipped, uScale, vScale);
    }
    else
        ReportLogMessage("Invalid pass number for Graphics.Blit", 0, "", __LINE__, kLogModeError, 0);
}

void BlitCopy(Object* source, Object* destination)
{
    if (Material* material = GetBlitCopyMaterial())
        Blit(source, destination, material, -1, true);
}

bool BlitTextureToScreen(Object* texture)
{
    Material* material = GetBlitCopyMaterial();
    if (material == nullptr)
        return false;
    Blit(texture, nullptr, material, -1, false);
    return true;
}
