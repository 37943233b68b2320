#include "Classes/KestoTestCard.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Player/PlayerLoop.h"

#include <algorithm>
#include <cassert>

namespace
{
void (*g_RenderAfterCard)() = nullptr;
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

void DrawCard()
{
    GfxDevice* device = GetCurrentGfxDevice();
    const RenderSurfaceHandle backBuffer = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    if (backBuffer != nullptr && backBuffer->width > 0 && backBuffer->height > 0)
    {
        device->SetViewport(0, 0, backBuffer->width, backBuffer->height);
        const std::vector<KestoTestCardRect> rects =
            KestoTestCardRects(backBuffer->width, backBuffer->height, g_CardFrame);
        for (const KestoTestCardRect& rect : rects)
        {
            const float color[4] = {rect.color[0] / 255.0f, rect.color[1] / 255.0f, rect.color[2] / 255.0f,
                                    rect.color[3] / 255.0f};
            device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
            device->Clear(kGfxClearColor, color, 1.0f, 0);
        }
        device->DisableScissor();
        ++g_CardFrame;
    }
    if (g_RenderAfterCard != nullptr)
        g_RenderAfterCard();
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
    g_RenderAfterCard = hooks.renderCameras;
    hooks.renderCameras = DrawCard;
    assert(g_RenderAfterCard != DrawCard);
}
