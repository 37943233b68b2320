#pragma once

#include <array>
#include <memory>
#include <vector>

class HostGLLayer;
class HostMetalLayer;
class HostWindow;

// A rectangle of a window, in place of the platform's view: bounds in points, a content scale
// (pixels per point), an autoresizing mask and a layout pass that runs when the bounds change.
// A rendering view is backed by an OpenGL ES layer whose drawable follows its bounds and scale.
class HostView
{
public:
    // Autoresizing: flexible width (2) and height (16).
    static constexpr int kFlexibleWidthAndHeight = 18;

    HostView(double width, double height, bool glLayer);
    virtual ~HostView();
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;

    double GetBoundsWidth() const { return m_Width; }
    double GetBoundsHeight() const { return m_Height; }
    // A new size asks for a layout pass.
    void SetBounds(double width, double height);
    double GetContentScaleFactor() const { return m_Scale; }
    void SetContentScaleFactor(double scale);
    int GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
    bool IsMultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
    bool IsExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }

    // The frame's origin in the superview (points); the size is the bounds.
    double GetFrameX() const { return m_X; }
    double GetFrameY() const { return m_Y; }
    void SetFrame(double x, double y, double width, double height);
    // Moves the view so that its centre is at (x, y) of the superview.
    void SetCenter(double x, double y);
    // RGBA in 0..1; a clear colour (alpha 0) draws nothing.
    const std::array<float, 4>& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const std::array<float, 4>& color) { m_BackgroundColor = color; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }

    // Subviews (not owned), drawn after their superview in order; a view is in one superview at
    // most, and leaves it when it goes.
    void AddSubview(HostView* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(HostView* view);
    HostView* GetSuperview() const { return m_Superview; }
    const std::vector<HostView*>& GetSubviews() const { return m_Subviews; }

    // Null for a view without a rendering layer.
    HostGLLayer* GetLayer() const { return m_Layer.get(); }
    // A view drawn by Metal has a Metal layer in place of the OpenGL ES one.
    void UseMetalLayer();
    HostMetalLayer* GetMetalLayer() const { return m_MetalLayer.get(); }
    HostWindow* GetWindow() const { return m_Window; }
    void SetWindow(HostWindow* window) { m_Window = window; }

    void SetNeedsLayout() { m_NeedsLayout = true; }
    bool NeedsLayout() const { return m_NeedsLayout; }
    // Runs LayoutSubviews when a layout was asked for.
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}

private:
    double m_X = 0.0;
    double m_Y = 0.0;
    std::array<float, 4> m_BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_Hidden = false;
    HostView* m_Superview = nullptr;
    std::vector<HostView*> m_Subviews;
    double m_Width = 0.0;
    double m_Height = 0.0;
    double m_Scale = 1.0;
    int m_AutoresizingMask = 0;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_NeedsLayout = true;
    HostWindow* m_Window = nullptr;
    std::unique_ptr<HostGLLayer> m_Layer;
    std::unique_ptr<HostMetalLayer> m_MetalLayer;
};
