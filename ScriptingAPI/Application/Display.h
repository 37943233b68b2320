#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/IntPtr.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Application/RenderBuffer.h"

#include <cstdint>

// KestoEngine.Display: one connected screen, and the list of them that the engine rebuilds
// whenever a screen comes or goes. Until the first rebuild the list holds one placeholder with
// a zero handle, which the engine's calls take for the main screen.
namespace KestoEngine
{
struct Display : lintra::Object
{
    LINTRA_OBJECT(Display, lintra::Object)

    // Display.DisplaysUpdatedDelegate().
    struct DisplaysUpdatedDelegate : System::MulticastDelegate
    {
        LINTRA_OBJECT(DisplaysUpdatedDelegate, System::MulticastDelegate)
        void Invoke() { System::InvokeDelegate<void>(this); }
    };

    intptr_t nativeDisplay;

    static lintra::ArrayOf<Display*>* displays;
    static Display* _mainDisplay;
    static DisplaysUpdatedDelegate* onDisplaysUpdated;

    void ctor();
    void ctor(intptr_t nativeDisplay);
    static Display* New(intptr_t nativeDisplay);

    int32_t get_renderingWidth();
    int32_t get_renderingHeight();
    int32_t get_systemWidth();
    int32_t get_systemHeight();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    void Activate();
    void Activate(int32_t width, int32_t height, int32_t refreshRate);
    void SetRenderingResolution(int32_t width, int32_t height);

    static Display* get_main();
    static lintra::ArrayOf<Display*>* get_displays();
    static void add_onDisplaysUpdated(DisplaysUpdatedDelegate* value);
    static void remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value);

    // Called by the engine: one handle per connected screen, in the system's order.
    static void RecreateDisplayList(lintra::ArrayOf<System::IntPtr>* nativeDisplay);
    // Called by the engine once per frame after one or more rebuilds.
    static void FireDisplaysUpdated();

    static void GetSystemExtImpl(intptr_t nativeDisplay, int32_t& width, int32_t& height);
    static void GetRenderingExtImpl(intptr_t nativeDisplay, int32_t& width, int32_t& height);
    static void GetRenderingBuffersImpl(intptr_t nativeDisplay, RenderBuffer& color, RenderBuffer& depth);
    static void SetRenderingResolutionImpl(intptr_t nativeDisplay, int32_t width, int32_t height);
    static void ActivateDisplayImpl(intptr_t nativeDisplay, int32_t width, int32_t height, int32_t refreshRate);

    static void StaticConstructor();
};

void LinkDisplayClasses();
} // namespace KestoEngine
