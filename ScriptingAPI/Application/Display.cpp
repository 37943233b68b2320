#include "ScriptingAPI/Application/Display.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

#include <utility>

namespace KestoEngine
{
lintra::ArrayOf<Display*>* Display::displays = nullptr;
Display* Display::_mainDisplay = nullptr;
Display::DisplaysUpdatedDelegate* Display::onDisplaysUpdated = nullptr;

// clang-format off
LINTRA_STRUCT(RenderBuffer, "KestoEngine.dll", "KestoEngine", "RenderBuffer", lintra::kClassPublic)
    LINTRA_FIELD(m_RenderTextureInstanceID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BufferPtr, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_CLASS(Display, "KestoEngine.dll", "KestoEngine", "Display", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(nativeDisplay, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(displays, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(_mainDisplay, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(onDisplaysUpdated, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(intptr_t))
    LINTRA_METHOD(get_renderingWidth, lintra::kMethodPublic)
    LINTRA_METHOD(get_renderingHeight, lintra::kMethodPublic)
    LINTRA_METHOD(get_systemWidth, lintra::kMethodPublic)
    LINTRA_METHOD(get_systemHeight, lintra::kMethodPublic)
    LINTRA_METHOD(get_colorBuffer, lintra::kMethodPublic)
    LINTRA_METHOD(get_depthBuffer, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Activate, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Activate, void (Self::*)(int32_t, int32_t, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD(SetRenderingResolution, lintra::kMethodPublic)
    LINTRA_METHOD(get_main, lintra::kMethodPublic)
    LINTRA_METHOD(add_onDisplaysUpdated, lintra::kMethodPublic)
    LINTRA_METHOD(remove_onDisplaysUpdated, lintra::kMethodPublic)
    LINTRA_METHOD(RecreateDisplayList, lintra::kMethodPrivate)
    LINTRA_METHOD(FireDisplaysUpdated, lintra::kMethodPrivate)
    LINTRA_CCTOR(StaticConstructor)
LINTRA_END()
LINTRA_CLASS(Display::DisplaysUpdatedDelegate, "KestoEngine.dll", "KestoEngine", "Display/DisplaysUpdatedDelegate", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkDisplayClasses()
{
}

namespace
{
void EnsureDisplayStatics()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<Display>());
}

// Width and height through one of the engine's extent calls, with both outputs starting at 0.
std::pair<int32_t, int32_t> ExtentOf(intptr_t handle, void (*extent)(intptr_t, int32_t&, int32_t&))
{
    int32_t width = 0;
    int32_t height = 0;
    extent(handle, width, height);
    return {width, height};
}

// The colour and depth buffers, both starting zeroed.
std::pair<RenderBuffer, RenderBuffer> BuffersOf(intptr_t handle)
{
    RenderBuffer color;
    RenderBuffer depth;
    Display::GetRenderingBuffersImpl(handle, color, depth);
    return {color, depth};
}
} // namespace

void Display::StaticConstructor()
{
    displays = lintra::NewArrayOf<Display*>(lintra::ClassOf<Display*>(), 1);
    displays->Elements()[0] = New(0);
    _mainDisplay = displays->Elements()[0];
    onDisplaysUpdated = nullptr;
}

void Display::ctor()
{
    nativeDisplay = 0;
}

void Display::ctor(intptr_t handle)
{
    nativeDisplay = handle;
}

Display* Display::New(intptr_t handle)
{
    auto* display = lintra::New<Display>(&lintra::ClassStorage<Display>());
    display->ctor(handle);
    return display;
}

int32_t Display::get_renderingWidth()
{
    return ExtentOf(nativeDisplay, &GetRenderingExtImpl).first;
}

int32_t Display::get_renderingHeight()
{
    return ExtentOf(nativeDisplay, &GetRenderingExtImpl).second;
}

int32_t Display::get_systemWidth()
{
    return ExtentOf(nativeDisplay, &GetSystemExtImpl).first;
}

int32_t Display::get_systemHeight()
{
    return ExtentOf(nativeDisplay, &GetSystemExtImpl).second;
}

RenderBuffer Display::get_colorBuffer()
{
    return BuffersOf(nativeDisplay).first;
}

RenderBuffer Display::get_depthBuffer()
{
    return BuffersOf(nativeDisplay).second;
}

void Display::Activate()
{
    // The engine's call takes the mode too; no mode asked for means the screen's own at 60 Hz.
    ActivateDisplayImpl(nativeDisplay, 0, 0, 60);
}

void Display::Activate(int32_t width, int32_t height, int32_t refreshRate)
{
    ActivateDisplayImpl(nativeDisplay, width, height, refreshRate);
}

void Display::SetRenderingResolution(int32_t width, int32_t height)
{
    SetRenderingResolutionImpl(nativeDisplay, width, height);
}

Display* Display::get_main()
{
    EnsureDisplayStatics();
    return _mainDisplay;
}

lintra::ArrayOf<Display*>* Display::get_displays()
{
    EnsureDisplayStatics();
    return displays;
}

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    EnsureDisplayStatics();
    onDisplaysUpdated = lintra::Cast<DisplaysUpdatedDelegate>(System::Delegate::Combine(onDisplaysUpdated, value));
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    EnsureDisplayStatics();
    onDisplaysUpdated = lintra::Cast<DisplaysUpdatedDelegate>(System::Delegate::Remove(onDisplaysUpdated, value));
}

void Display::RecreateDisplayList(lintra::ArrayOf<System::IntPtr>* nativeDisplay)
{
    EnsureDisplayStatics();
    const int32_t count = lintra::NotNull(nativeDisplay)->Length();
    // An empty list keeps the displays and the main one there are: main never names a display
    // that is not in the list.
    if (count == 0)
        lintra::Raise(lintra::ExceptionKind::Argument, "There must be at least one display");
    auto* list = lintra::NewArrayOf<Display*>(lintra::ClassOf<Display*>(), count);
    for (int32_t i = 0; i < count; ++i)
        list->Elements()[i] = New(nativeDisplay->Elements()[i].m_value);
    displays = list;
    _mainDisplay = displays->At(0);
}

void Display::FireDisplaysUpdated()
{
    EnsureDisplayStatics();
    if (onDisplaysUpdated != nullptr)
        onDisplaysUpdated->Invoke();
}

void Display::GetSystemExtImpl(intptr_t handle, int32_t& width, int32_t& height)
{
    static void (*s_Function)(intptr_t, int32_t*, int32_t*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)")(
        handle, &width, &height);
}

void Display::GetRenderingExtImpl(intptr_t handle, int32_t& width, int32_t& height)
{
    static void (*s_Function)(intptr_t, int32_t*, int32_t*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)")(
        handle, &width, &height);
}

void Display::GetRenderingBuffersImpl(intptr_t handle, RenderBuffer& color, RenderBuffer& depth)
{
    static void (*s_Function)(intptr_t, RenderBuffer*, RenderBuffer*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Display::GetRenderingBuffersImpl(System.IntPtr,KestoEngine.RenderBuffer&,"
                                 "KestoEngine.RenderBuffer&)")(handle, &color, &depth);
}

void Display::SetRenderingResolutionImpl(intptr_t handle, int32_t width, int32_t height)
{
    static void (*s_Function)(intptr_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)")(
        handle, width, height);
}

void Display::ActivateDisplayImpl(intptr_t handle, int32_t width, int32_t height, int32_t refreshRate)
{
    static void (*s_Function)(intptr_t, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)")(
        handle, width, height, refreshRate);
}
} // namespace KestoEngine
