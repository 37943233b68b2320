#include "Runtime/IMGUI/DrawGUITexture.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace
{
constexpr int32_t kHideAndDontSave = 13;

struct GUIMaterialSlot
{
    const char* shaderFile;
    PPtr<Material> material;
    bool missingReported = false;
};

Material* GetOrMakeMaterial(GUIMaterialSlot& slot)
{
    if (Material* material = slot.material)
        return material;
    Shader* shader = FindBuiltinShader(slot.shaderFile);
    if (shader == nullptr)
    {
        if (!slot.missingReported)
        {
            const std::string message = std::string("The GUI cannot draw: its shader ") + slot.shaderFile + " is missing";
            ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
            slot.missingReported = true;
        }
        return nullptr;
    }
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    if (material == nullptr)
        return nullptr;
    material->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    slot.material = PPtr<Material>(material);
    return material;
}

GUIMaterialSlot s_Blit{"Internal-GUITextureBlit.shader", PPtr<Material>()};
GUIMaterialSlot s_Blend{"Internal-GUITextureClip.shader", PPtr<Material>()};
GUIMaterialSlot s_Element{"Internal-GUITexture.shader", PPtr<Material>()};

// A screen quad and its texture coordinates, cut to the clip rectangle.
void EmitClippedQuad(GfxDevice& device, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const Rectf& clip, const float rgba[4])
{
    if (x1 <= x0 || y1 <= y0)
        return;
    const float cx0 = std::max(x0, clip.x), cy0 = std::max(y0, clip.y);
    const float cx1 = std::min(x1, clip.GetXMax()), cy1 = std::min(y1, clip.GetYMax());
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    const auto lerpU = [&](float x) { return u0 + (u1 - u0) * (x - x0) / (x1 - x0); };
    const auto lerpV = [&](float y) { return v0 + (v1 - v0) * (y - y0) / (y1 - y0); };
    const float corners[4][2] = {{cx0, cy0}, {cx1, cy0}, {cx1, cy1}, {cx0, cy1}};
    for (const auto& corner : corners)
    {
        device.ImmediateColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        device.ImmediateTexCoordAll(lerpU(corner[0]), lerpV(corner[1]), 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
}
} // namespace

Material* GetGUIBlitMaterial()
{
    return GetOrMakeMaterial(s_Blit);
}

Material* GetGUIBlendMaterial()
{
    return GetOrMakeMaterial(s_Blend);
}

Material* GetGUIElementMaterial()
{
    return GetOrMakeMaterial(s_Element);
}

void ForgetGUIMaterials()
{
    for (GUIMaterialSlot* slot : {&s_Blit, &s_Blend, &s_Element})
    {
        slot->material = PPtr<Material>();
        slot->missingReported = false;
    }
}

bool SetupGUIProjection(GfxDevice& device, float& width, float& height)
{
    int viewport[4] = {};
    device.GetViewport(viewport);
    width = static_cast<float>(viewport[2]);
    height = static_cast<float>(viewport[3]);
    if (width <= 0.0f || height <= 0.0f)
        return false;
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, width, height, 0.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
    device.SetWorldMatrix(GetGUIState().clipState.GetMatrix());
    return true;
}

Rectf GetGUIDrawClipRect()
{
    const GUIClipState& clip = GetGUIState().clipState;
    if (clip.GetDepth() > 0)
        return clip.GetVisibleRect();
    return Rectf(-FLT_MAX / 4, -FLT_MAX / 4, FLT_MAX / 2, FLT_MAX / 2);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA color, Material* material)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (material == nullptr)
        material = GetGUIBlitMaterial();
    if (device == nullptr || texture == nullptr || material == nullptr)
        return;
    const float textureWidth = static_cast<float>(std::max(1, texture->GetDataWidth()));
    const float textureHeight = static_cast<float>(std::max(1, texture->GetDataHeight()));
    float width = 0.0f, height = 0.0f;
    if (!SetupGUIProjection(*device, width, height))
        return;
    static const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    material->SetTexture(mainTex, texture);
    if (material->ApplyPass(0) == nullptr)
        return;

    // Borders larger than the rectangle share it.
    const float horizontalScale = left + right > screenRect.width && left + right > 0 ? screenRect.width / static_cast<float>(left + right) : 1.0f;
    const float verticalScale = top + bottom > screenRect.height && top + bottom > 0 ? screenRect.height / static_cast<float>(top + bottom) : 1.0f;
    const float xs[4] = {screenRect.x, screenRect.x + left * horizontalScale, screenRect.GetXMax() - right * horizontalScale,
                         screenRect.GetXMax()};
    const float ys[4] = {screenRect.y, screenRect.y + top * verticalScale, screenRect.GetYMax() - bottom * verticalScale,
                         screenRect.GetYMax()};
    // Texture rows run upwards: the top of the source is its largest v.
    const float us[4] = {sourceRect.x, sourceRect.x + left / textureWidth, sourceRect.GetXMax() - right / textureWidth,
                         sourceRect.GetXMax()};
    const float vs[4] = {sourceRect.GetYMax(), sourceRect.GetYMax() - top / textureHeight,
                         sourceRect.y + bottom / textureHeight, sourceRect.y};
    const Rectf clip = GetGUIDrawClipRect();
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    const float rgba[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EmitClippedQuad(*device, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                            vs[row + 1], clip, rgba);
    device->ImmediateEnd();
}
