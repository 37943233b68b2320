#pragma once

#include "Classes/KestoShell.h"

#include <vector>

class HostGLContext;

// Rendering API numbers.
enum KestoRenderingAPINumber : int
{
    kKestoRenderingAPINone = 0,
    kKestoRenderingAPIGLES2 = 2,
    kKestoRenderingAPIGLES3 = 3,
    kKestoRenderingAPIMetal = 4,
};

// What choosing an API tries on the machine: the Metal layer and OpenGL ES contexts.
class KestoRenderingContextFactory
{
public:
    virtual ~KestoRenderingContextFactory() = default;
    // Whether the Metal framework exists and loads.
    virtual bool LoadMetalBundle() = 0;
    // The system's default Metal device; null when there is none.
    virtual void* CreateMetalDevice() = 0;
    virtual void UnloadMetalBundle() = 0;
    // A context of OpenGL ES api (2 or 3); null when the version is refused.
    virtual HostGLContext* CreateGLESContext(int api) = 0;
};

// The outcome of the choice; api 0 when nothing could be had.
struct KestoRenderingChoice
{
    int api = kKestoRenderingAPINone;
    // The last OpenGL ES context tried (null when that try failed or none was tried).
    HostGLContext* mainContext = nullptr;
    bool metalBundleTried = false;
    bool metalBundleLoaded = false;
    void* metalDevice = nullptr;
};

// Metal on systems from 8.0 when allowed and a device results, else OpenGL ES 3.0 on systems
// from 7.0 when allowed and a context results, else OpenGL ES 2.0 when allowed and a context
// results.
KestoRenderingChoice ChooseRenderingAPI(const KestoOSVersionFlags& flags, bool (*isAllowed)(int api),
                                        KestoRenderingContextFactory& factory);

// The machine's factory: OpenGL ES contexts over the host's EGL display (opened on first use,
// in a window when asked for and a display exists), and Metal only when a Metal layer has
// installed its device function.
class KestoHostRenderingContextFactory : public KestoRenderingContextFactory
{
public:
    KestoHostRenderingContextFactory(bool wantWindow, int windowWidth, int windowHeight);
    // The contexts it made end with it.
    ~KestoHostRenderingContextFactory() override;
    bool LoadMetalBundle() override;
    void* CreateMetalDevice() override;
    void UnloadMetalBundle() override;
    HostGLContext* CreateGLESContext(int api) override;

private:
    std::vector<HostGLContext*> m_Contexts;
    bool m_WantWindow;
    int m_WindowWidth;
    int m_WindowHeight;
};

// Switches the Metal layer on (a device function, such as KestoCreateSystemMetalDevice) or off
// (null, the default: the shell takes OpenGL ES).
using KestoMetalDeviceFunction = void* (*)();
void SetKestoMetalLayer(KestoMetalDeviceFunction createDevice);
