#pragma once

#include <array>
#include <cstdint>

class CAMetalLayer;
class MTLDevice;
class MTLDrawable;

// The layer of a view that Metal draws into: the settings a Metal layer takes, and a new
// drawable of its size and pixel format each frame from the recording layer.
class HostMetalLayer
{
public:
    HostMetalLayer();
    ~HostMetalLayer();
    HostMetalLayer(const HostMetalLayer&) = delete;
    HostMetalLayer& operator=(const HostMetalLayer&) = delete;

    // Drawables come from this device's layer; none without a device.
    void SetDevice(MTLDevice* device);
    MTLDevice* GetDevice() const { return m_Device; }
    void SetPixelFormat(uint32_t format) { m_PixelFormat = format; }
    uint32_t GetPixelFormat() const { return m_PixelFormat; }
    void SetDrawableSize(uint32_t width, uint32_t height);
    uint32_t GetDrawableWidth() const { return m_DrawableWidth; }
    uint32_t GetDrawableHeight() const { return m_DrawableHeight; }
    void SetFramebufferOnly(bool only) { m_FramebufferOnly = only; }
    bool IsFramebufferOnly() const { return m_FramebufferOnly; }
    void SetPresentsWithTransaction(bool with) { m_PresentsWithTransaction = with; }
    bool PresentsWithTransaction() const { return m_PresentsWithTransaction; }
    void SetDrawsAsynchronously(bool async) { m_DrawsAsynchronously = async; }
    bool DrawsAsynchronously() const { return m_DrawsAsynchronously; }
    void SetBackgroundColor(const std::array<float, 4>& color) { m_BackgroundColor = color; }
    const std::array<float, 4>& GetBackgroundColor() const { return m_BackgroundColor; }

    // A retained drawable; null without a device, while drawables are withheld, or when the
    // recording layer was told to fail "nextDrawable".
    MTLDrawable* NextDrawable();
    // Tests withhold drawables, as a system does when all of them are in use.
    void SetDrawablesAvailable(bool available) { m_DrawablesAvailable = available; }
    // Drawables presented so far.
    uint64_t PresentedCount() const;

private:
    MTLDevice* m_Device = nullptr;
    CAMetalLayer* m_Layer = nullptr;
    // A Metal layer's own defaults.
    uint32_t m_PixelFormat = 80;
    uint32_t m_DrawableWidth = 1;
    uint32_t m_DrawableHeight = 1;
    bool m_FramebufferOnly = true;
    bool m_PresentsWithTransaction = false;
    bool m_DrawsAsynchronously = false;
    bool m_DrawablesAvailable = true;
    std::array<float, 4> m_BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
};
