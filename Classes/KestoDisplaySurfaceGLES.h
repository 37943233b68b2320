#pragma once

#include "Classes/KestoDisplaySurface.h"

class HostGLContext;

// The shell's OpenGL ES rendering surfaces: building and releasing their buffers, the work
// before and at present time, and the context they are built in. Main thread only.

// What the rendering API offers the surfaces; decided once by InitRenderingGLES.
struct KestoRenderingCapsGLES
{
    bool discardSupported = false;
    bool multisamplingSupported = false;
    bool packedDepthStencilSupported = false;
    bool renderingInitialised = false;
};
KestoRenderingCapsGLES& GetKestoRenderingCapsGLES();

// Once the graphics device exists: the capabilities of the chosen API (2 or 3; any other
// stops the program).
void InitRenderingGLES();
// A context of the same API sharing objects with shareWith; without one the newest API the
// player settings allow. Null when none can be made.
HostGLContext* MakeContextGLES(HostGLContext* shareWith);
void KestoMakeContextCurrent(HostGLContext* context);
HostGLContext* KestoMainScreenContextGLES();

// Makes a context current for a scope and puts the previous one back.
class ContextScopeGLES
{
public:
    explicit ContextScopeGLES(HostGLContext* context);
    ~ContextScopeGLES();
    ContextScopeGLES(const ContextScopeGLES&) = delete;
    ContextScopeGLES& operator=(const ContextScopeGLES&) = delete;

private:
    HostGLContext* m_Previous;
    HostGLContext* m_Context;
};

void BuildSystemSurfaceGLES(KestoDisplaySurfaceGLES& surface);
void ReleaseSystemSurfaceGLES(KestoDisplaySurfaceGLES& surface);
void BuildTargetSurfaceGLES(KestoDisplaySurfaceGLES& surface);
void ReleaseTargetSurfaceGLES(KestoDisplaySurfaceGLES& surface);
void BuildDepthBufferGLES(KestoDisplaySurfaceGLES& surface);
void ReleaseDepthBufferGLES(KestoDisplaySurfaceGLES& surface);
void BuildEngineBuffersGLES(KestoDisplaySurfaceGLES& surface);
void ReleaseEngineBuffersGLES(KestoDisplaySurfaceGLES& surface);

// Resolve, scale to the screen and discard; then show the drawable.
void PreparePresentGLES(KestoDisplaySurfaceGLES& surface);
void PresentGLES(KestoDisplaySurfaceGLES& surface);
void StartSurfaceFrameGLES(KestoDisplaySurfaceGLES& surface);
void EndSurfaceFrameGLES(KestoDisplaySurfaceGLES& surface);
// The main display's engine buffers become the render target.
void BindMainBuffersGLES();
