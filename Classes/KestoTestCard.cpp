#include "Classes/KestoTestCard.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>
#include <cassert>

namespace
{
void (*g_RenderBeforeCard)() = nullptr;
void (*g_GUIRepaintUnderCard)() = nullptr;
void (*g_CanvasOverlaysUnderCard)() = nullptr;
uint64_t g_CardFrame = 0;

KestoTestCardRect Rect(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    KestoTestCardRect rect;
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    rect.color[0] = red;
    rect.color[1] = green;
    rect.color[2] = blue;
    return rect;
}

// The colour a byte stands for, nudged half a step up so that the device's conversion of
// immediate colours back to bytes, which truncates, gives the byte again.
float ImmediateChannel(uint8_t value)
{
    return (static_cast<float>(value) + 0.5f) / 255.0f;
}

// The card's material: one fixed-function pass of vertex colours, unlit, unfogged, drawn over
// everything from both sides. Made on first use and again after the world was destroyed.
Material* CardMaterial()
{
    static PPtr<Material> s_Material;
    if (Material* material = s_Material)
        return material;
    ShaderDefinition definition;
    definition.name = "Hidden/Kesto Test Card";
    ShaderPassDefinition pass;
    pass.state.raster.cullMode = 0;
    constexpr int32_t kCompareAlways = 8;
    pass.state.depth = GfxDepthState{false, kCompareAlways};
    pass.state.fogMode = 0;
    definition.subShaders.push_back(SubShaderDefinition{{}, 0, {pass}});
    constexpr int32_t kHideAndDontSave = 13;
    Shader* shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(kHideAndDontSave);
    shader->SetDefinition(definition);
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    s_Material = PPtr<Material>(material);
    return material;
}

// The background is a clear; the rectangles on it are quads drawn in immediate mode with
// vertex colours through the card material's fixed-function pass, so the card goes through the
// shader system and the device's geometry path while staying exact to the pixel: edges lie on
// pixel boundaries, never on pixel centres.
void DrawCardRects(GfxDevice& device, const std::vector<KestoTestCardRect>& rects, int width, int height)
{
    const Matrix4x4f identity;
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    Material* material = CardMaterial();
    if (material == nullptr || material->ApplyPass(0) == nullptr)
        return;

    const auto ndcX = [width](int x) { return 2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f; };
    const auto ndcY = [height](int y) { return 2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f; };
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (size_t i = 1; i < rects.size(); ++i)
    {
        const KestoTestCardRect& rect = rects[i];
        const float left = ndcX(rect.x), right = ndcX(rect.x + rect.width);
        const float bottom = ndcY(rect.y), top = ndcY(rect.y + rect.height);
        const float corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (const auto& corner : corners)
        {
            device.ImmediateColor(ImmediateChannel(rect.color[0]), ImmediateChannel(rect.color[1]),
                                  ImmediateChannel(rect.color[2]), ImmediateChannel(rect.color[3]));
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
    }
    device.ImmediateEnd();
}

// The cameras, the overlay canvases and the scripts' GUI draw first; the card covers the whole
// frame after them. The overlay canvases and the GUI's repaint, which the frame runs after the
// cameras, are taken under the card at the first card (they are installed after the card is set up).
void DrawCard()
{
    if (g_RenderBeforeCard != nullptr)
        g_RenderBeforeCard();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.canvasOverlays != nullptr)
    {
        g_CanvasOverlaysUnderCard = hooks.canvasOverlays;
        hooks.canvasOverlays = nullptr;
    }
    if (g_CanvasOverlaysUnderCard != nullptr)
        g_CanvasOverlaysUnderCard();
    if (hooks.guiRepaint != nullptr)
    {
        g_GUIRepaintUnderCard = hooks.guiRepaint;
        hooks.guiRepaint = nullptr;
    }
    if (g_GUIRepaintUnderCard != nullptr)
        g_GUIRepaintUnderCard();
    GfxDevice* device = GetCurrentGfxDevice();
    const RenderSurfaceHandle backBuffer = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    if (backBuffer != nullptr && backBuffer->width > 0 && backBuffer->height > 0)
    {
        const int width = backBuffer->width, height = backBuffer->height;
        device->SetViewport(0, 0, width, height);
        const std::vector<KestoTestCardRect> rects = KestoTestCardRects(width, height, g_CardFrame);
        const KestoTestCardRect& background = rects.front();
        const float color[4] = {background.color[0] / 255.0f, background.color[1] / 255.0f,
                                background.color[2] / 255.0f, background.color[3] / 255.0f};
        device->DisableScissor();
        device->Clear(kGfxClearColor, color, 1.0f, 0);
        DrawCardRects(*device, rects, width, height);
        ++g_CardFrame;
    }
}
} // namespace

std::vector<KestoTestCardRect> KestoTestCardRects(int width, int height, uint64_t frame)
{
    std::vector<KestoTestCardRect> rects;
    if (width <= 0 || height <= 0)
        return rects;
    rects.push_back(Rect(0, 0, width, height, 51, 102, 153));
    rects.push_back(Rect(0, height / 2, width / 3, height - height / 2, 255, 51, 0));
    rects.push_back(Rect(width / 2, 0, width - width / 2, height / 4, 0, 204, 102));
    rects.push_back(Rect(width / 4, height / 8, std::max(1, width / 8), std::max(1, height / 3), 255, 255, 255));
    // The stepping square walks along a row below the top-left block and starts over at the end.
    const int side = std::max(1, std::min(width, height) / 10);
    const int steps = std::max(1, width / side);
    const int x = static_cast<int>(frame % static_cast<uint64_t>(steps)) * side;
    rects.push_back(Rect(x, std::max(0, height / 2 - side), std::min(side, width - x), side, 204, 153, 0));
    return rects;
}

std::vector<uint8_t> KestoTestCardPixels(int width, int height, uint64_t frame)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (const KestoTestCardRect& rect : KestoTestCardRects(width, height, frame))
    {
        const int left = std::clamp(rect.x, 0, width), right = std::clamp(rect.x + rect.width, 0, width);
        const int bottom = std::clamp(rect.y, 0, height), top = std::clamp(rect.y + rect.height, 0, height);
        for (int y = bottom; y < top; ++y)
        {
            // Rows of the device run from the bottom, rows of a frame from the top.
            uint8_t* row = pixels.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
            for (int x = left; x < right; ++x)
                std::copy(rect.color, rect.color + 4, row + static_cast<size_t>(x) * 4);
        }
    }
    return pixels;
}

void KestoInstallTestCard()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.renderCameras == DrawCard)
        return;
    g_RenderBeforeCard = hooks.renderCameras;
    hooks.renderCameras = DrawCard;
    assert(g_RenderBeforeCard != DrawCard);
}
