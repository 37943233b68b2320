#pragma once

#include "Kits/Host/HostView.h"

// The view class the shell renders into: which layer backs it follows the rendering API,
// decided once before any view exists.
class KestoRenderingView : public HostView
{
public:
    enum class LayerClass
    {
        None,
        OpenGLES,
        Metal,
    };
    // 2 or 3: an OpenGL ES layer; 4: a Metal layer.
    static void InitializeForAPI(int api);
    static LayerClass GetLayerClass();

    KestoRenderingView(double width, double height);
};

constexpr const char* kKestoViewWillRotate = "kKestoViewWillRotate";
constexpr const char* kKestoViewDidRotate = "kKestoViewDidRotate";

// The game view: the view of the main screen the engine draws into. It owns the size of the
// main rendering surface, notices when it must be rebuilt and remembers the orientation the
// content is laid out for.
class KestoView : public KestoRenderingView
{
public:
    // The main screen's bounds at its native scale.
    static KestoView* InitFromMainScreen();
    KestoView(double width, double height, double scale);

    // Records the size in points and hands the pixel size (truncated) with the content
    // orientation to the engine.
    void OnUpdateSurfaceSize(double width, double height);
    void LayoutSubviews() override;
    void WillRotateTo(int orientation);
    void DidRotate();
    int ContentOrientation() const { return m_CurOrientation; }
    bool NeedsRecreate() const { return m_RecreateView; }

    // Rebuilds the main surface when the engine's wishes or the view's size changed.
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

private:
    double m_SurfaceWidth = 0.0;
    double m_SurfaceHeight = 0.0;
    int m_CurOrientation = 0;
    bool m_RecreateView = false;
};
