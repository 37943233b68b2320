#include "Kits/Host/HostViewRenderer.h"

#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostImageView.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Canvas
{
    int width;
    int height;
    double scale;
    std::vector<uint8_t>& rgba;

    void Blend(int x, int y, const uint8_t color[3], float alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f)
            return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const float a = std::min(alpha, 1.0f);
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::lround(color[c] * a + p[c] * (1.0f - a)));
        p[3] = 255;
    }
};

// The pixel rectangle [x0, x1) x [y0, y1) of a view whose top-left is at (x, y) points.
void PixelRect(const Canvas& canvas, double x, double y, double w, double h, int& x0, int& y0, int& x1, int& y1)
{
    x0 = static_cast<int>(std::lround(x * canvas.scale));
    y0 = static_cast<int>(std::lround(y * canvas.scale));
    x1 = static_cast<int>(std::lround((x + w) * canvas.scale));
    y1 = static_cast<int>(std::lround((y + h) * canvas.scale));
}

void DrawImage(Canvas& canvas, const HostPicture& image, int x0, int y0, int x1, int y1)
{
    if (x1 <= x0 || y1 <= y0 || image.width <= 0 || image.height <= 0)
        return;
    for (int py = std::max(0, y0); py < std::min(canvas.height, y1); ++py)
    {
        const int sy = std::min(image.height - 1, static_cast<int>((py - y0 + 0.5) * image.height / (y1 - y0)));
        for (int px = std::max(0, x0); px < std::min(canvas.width, x1); ++px)
        {
            const int sx = std::min(image.width - 1, static_cast<int>((px - x0 + 0.5) * image.width / (x1 - x0)));
            const uint8_t* texel = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
            canvas.Blend(px, py, texel, texel[3] / 255.0f);
        }
    }
}

// Twelve spokes around the centre, the first (straight up) opaque and each next one fainter.
void DrawIndicator(Canvas& canvas, const HostActivityIndicatorView& indicator, int x0, int y0, int x1, int y1)
{
    constexpr double kPi = 3.14159265358979323846;
    uint8_t color[3];
    indicator.SpokeColor(color);
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    const double outer = std::min(x1 - x0, y1 - y0) / 2.0, inner = outer * 0.45;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
        {
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            const double radius = std::sqrt(dx * dx + dy * dy);
            if (radius < inner || radius > outer)
                continue;
            // Clockwise from straight up.
            double angle = std::atan2(dx, -dy);
            if (angle < 0.0)
                angle += 2.0 * kPi;
            const double step = 2.0 * kPi / 12.0;
            const int spoke = static_cast<int>(std::lround(angle / step)) % 12;
            if (std::fabs(angle - std::lround(angle / step) * step) * radius > outer * 0.12)
                continue;
            canvas.Blend(px, py, color, 1.0f - 0.07f * static_cast<float>(spoke));
        }
}

void DrawView(Canvas& canvas, const HostView& view, double originX, double originY)
{
    if (view.IsHidden() || view.GetLayer() != nullptr)
        return;
    const double x = originX + view.GetFrameX(), y = originY + view.GetFrameY();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    PixelRect(canvas, x, y, view.GetBoundsWidth(), view.GetBoundsHeight(), x0, y0, x1, y1);
    const std::array<float, 4>& background = view.GetBackgroundColor();
    if (background[3] > 0.0f)
    {
        const uint8_t color[3] = {static_cast<uint8_t>(std::lround(background[0] * 255.0f)),
                                  static_cast<uint8_t>(std::lround(background[1] * 255.0f)),
                                  static_cast<uint8_t>(std::lround(background[2] * 255.0f))};
        for (int py = std::max(0, y0); py < std::min(canvas.height, y1); ++py)
            for (int px = std::max(0, x0); px < std::min(canvas.width, x1); ++px)
                canvas.Blend(px, py, color, background[3]);
    }
    if (const auto* image = dynamic_cast<const HostImageView*>(&view); image != nullptr && image->GetImage() != nullptr)
        DrawImage(canvas, *image->GetImage(), x0, y0, x1, y1);
    if (const auto* indicator = dynamic_cast<const HostActivityIndicatorView*>(&view))
        DrawIndicator(canvas, *indicator, x0, y0, x1, y1);
    for (const HostView* subview : view.GetSubviews())
        DrawView(canvas, *subview, x, y);
}
} // namespace

std::vector<uint8_t> HostRenderViews(const std::vector<HostView*>& views, int width, int height, double scale)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    Canvas canvas{std::max(0, width), std::max(0, height), scale, rgba};
    for (const HostView* view : views)
        DrawView(canvas, *view, 0.0, 0.0);
    return rgba;
}

bool HostPresentWindowViews(const HostWindow& window)
{
    const HostScreen* screen = window.GetScreen();
    if (screen == nullptr || HostGLCurrentContext() == nullptr)
        return false;
    const double scale = screen->GetScale();
    const int width = static_cast<int>(screen->GetBoundsWidth() * scale);
    const int height = static_cast<int>(screen->GetBoundsHeight() * scale);
    std::vector<uint8_t> rgba = HostRenderViews(window.GetViews(), width, height, scale);
    // Presented frames are kept with their rows from the bottom, as OpenGL ES reads them.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
    return HostGLPresentPixels(rgba.data(), width, height);
}
