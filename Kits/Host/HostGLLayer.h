#pragma once

#include "Kits/Host/HostGLContext.h"

#include <cstdint>

// The layer behind a rendering view, in place of the platform's OpenGL ES layer: its drawable
// is the storage of a renderbuffer the shell binds (bounds times scale pixels, RGBA8 or
// RGB565), and presenting that renderbuffer shows it. The window's layer copies it to the
// window (and keeps it as the last presented frame); a layer with no window keeps it only.
enum class HostGLColorFormat : int
{
    RGBA8 = 0,
    RGB565 = 1,
};

class HostGLLayer
{
public:
    // Bounds in points and the scale of the view the layer backs.
    void SetBounds(double width, double height) { m_BoundsWidth = width, m_BoundsHeight = height; }
    void SetContentsScale(double scale) { m_Scale = scale; }
    // The drawable's size: bounds times scale, truncated.
    int GetDrawableWidth() const { return static_cast<int>(m_BoundsWidth * m_Scale); }
    int GetDrawableHeight() const { return static_cast<int>(m_BoundsHeight * m_Scale); }

    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool IsOpaque() const { return m_Opaque; }
    void SetDrawableProperties(bool retainedBacking, HostGLColorFormat format)
    {
        m_RetainedBacking = retainedBacking;
        m_ColorFormat = format;
    }
    HostGLColorFormat GetColorFormat() const { return m_ColorFormat; }
    bool GetRetainedBacking() const { return m_RetainedBacking; }

    // Whether presenting shows the drawable in the application's window and keeps it as the
    // process's last presented frame.
    void SetShowsInWindow(bool shows) { m_ShowsInWindow = shows; }
    bool ShowsInWindow() const { return m_ShowsInWindow; }
    // What this layer presented last (the window's layer: HostGLLastPresentedFrame).
    const HostGLFrame& GetLastFrame() const;
    uint64_t GetPresentCount() const { return m_PresentCount; }

    // On the renderbuffer bound in the current context: storage for the drawable in its
    // format. A null layer takes the storage away. False without a current context.
    static bool RenderbufferStorageFromDrawable(HostGLLayer* layer);
    // Presents the renderbuffer that holds this layer's drawable.
    bool PresentRenderbuffer(uint32_t renderbuffer);
    // Frees the GL objects the layer made for presenting (in the context it presents in).
    void ReleaseGLObjects();

private:
    double m_BoundsWidth = 0.0;
    double m_BoundsHeight = 0.0;
    double m_Scale = 1.0;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    bool m_ShowsInWindow = false;
    HostGLColorFormat m_ColorFormat = HostGLColorFormat::RGBA8;
    uint32_t m_ReadFramebuffer = 0;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
    uint64_t m_PresentCount = 0;
    HostGLFrame m_LastFrame;
};
