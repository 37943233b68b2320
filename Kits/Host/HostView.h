#pragma once

#include <memory>

class HostGLLayer;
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

    // Null for a view without a rendering layer.
    HostGLLayer* GetLayer() const { return m_Layer.get(); }
    HostWindow* GetWindow() const { return m_Window; }
    void SetWindow(HostWindow* window) { m_Window = window; }

    void SetNeedsLayout() { m_NeedsLayout = true; }
    bool NeedsLayout() const { return m_NeedsLayout; }
    // Runs LayoutSubviews when a layout was asked for.
    void LayoutIfNeeded();
    virtual void LayoutSubviews() {}

private:
    double m_Width = 0.0;
    double m_Height = 0.0;
    double m_Scale = 1.0;
    int m_AutoresizingMask = 0;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_NeedsLayout = true;
    HostWindow* m_Window = nullptr;
    std::unique_ptr<HostGLLayer> m_Layer;
};
