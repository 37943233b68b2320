#include "Classes/KestoRenderingAPI.h"

#include "Classes/KestoMetalSurface.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
KestoMetalDeviceFunction g_MetalDeviceFunction = nullptr;
}

KestoRenderingChoice ChooseRenderingAPI(const KestoOSVersionFlags& flags, bool (*isAllowed)(int api),
                                        KestoRenderingContextFactory& factory)
{
    KestoRenderingChoice choice;
    if (flags.iOS80 && isAllowed(kKestoRenderingAPIMetal))
    {
        choice.metalBundleTried = true;
        choice.metalBundleLoaded = factory.LoadMetalBundle();
        if (choice.metalBundleLoaded)
            choice.metalDevice = factory.CreateMetalDevice();
        if (choice.metalDevice != nullptr)
        {
            choice.api = kKestoRenderingAPIMetal;
            return choice;
        }
        if (choice.metalBundleLoaded)
            factory.UnloadMetalBundle();
        choice.metalBundleLoaded = false;
    }
    if (flags.iOS70 && isAllowed(kKestoRenderingAPIGLES3))
    {
        choice.mainContext = factory.CreateGLESContext(kKestoRenderingAPIGLES3);
        if (choice.mainContext != nullptr)
        {
            choice.api = kKestoRenderingAPIGLES3;
            return choice;
        }
    }
    if (isAllowed(kKestoRenderingAPIGLES2))
    {
        choice.mainContext = factory.CreateGLESContext(kKestoRenderingAPIGLES2);
        if (choice.mainContext != nullptr)
            choice.api = kKestoRenderingAPIGLES2;
    }
    return choice;
}

KestoHostRenderingContextFactory::KestoHostRenderingContextFactory(bool wantWindow, int windowWidth, int windowHeight)
    : m_WantWindow(wantWindow), m_WindowWidth(windowWidth), m_WindowHeight(windowHeight)
{
}

KestoHostRenderingContextFactory::~KestoHostRenderingContextFactory()
{
    for (HostGLContext* context : m_Contexts)
        HostGLDestroyContext(context);
}

bool KestoHostRenderingContextFactory::LoadMetalBundle()
{
    return g_MetalDeviceFunction != nullptr && KestoLoadMetalFramework();
}

void* KestoHostRenderingContextFactory::CreateMetalDevice()
{
    return g_MetalDeviceFunction != nullptr ? g_MetalDeviceFunction() : nullptr;
}

void KestoHostRenderingContextFactory::UnloadMetalBundle()
{
    KestoUnloadMetalFramework();
}

HostGLContext* KestoHostRenderingContextFactory::CreateGLESContext(int api)
{
    if (HostGLOpenDisplay(m_WantWindow, m_WindowWidth, m_WindowHeight) == HostGLPlatform::NoDisplay)
    {
        const std::string message = "No EGL display for OpenGL ES: " + HostGLLastError();
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, 0);
        return nullptr;
    }
    HostGLContext* context = HostGLCreateContext(api, nullptr);
    if (context != nullptr)
        m_Contexts.push_back(context);
    return context;
}

void SetKestoMetalLayer(KestoMetalDeviceFunction createDevice)
{
    g_MetalDeviceFunction = createDevice;
}
