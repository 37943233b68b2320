#include "Kits/Host/HostGLContext.h"

#include "Kits/Host/HostTextInput.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

class HostGLContext
{
public:
    EGLContext context = EGL_NO_CONTEXT;
    EGLConfig config = nullptr;
    int majorVersion = 0;
};

namespace
{
struct DisplayState
{
    HostGLPlatform platform = HostGLPlatform::NoDisplay;
    bool tried = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    SDL_Window* window = nullptr;
    EGLSurface windowSurface = EGL_NO_SURFACE;
    unsigned long x11Window = 0;
    int refusedVersion = 0;
    std::vector<HostGLContext*> contexts;
    std::string lastError;
    HostGLFrame lastFrame;
    bool keepPresentedFrames = true;
};

std::mutex g_DisplayMutex;

DisplayState& State()
{
    static DisplayState state;
    return state;
}

thread_local HostGLContext* t_CurrentContext = nullptr;

void SetError(const char* step)
{
    char text[128];
    std::snprintf(text, sizeof(text), "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
    State().lastError = text;
}

EGLDisplay PlatformDisplay(EGLenum platform, void* nativeDisplay)
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr)
        return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(platform, nativeDisplay, nullptr);
}

bool HasClientExtension(const char* name)
{
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (list == nullptr)
        return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

bool OpenWindowDisplay(DisplayState& state, int width, int height)
{
    if (std::getenv("DISPLAY") == nullptr || !HasClientExtension("EGL_EXT_platform_x11"))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // A phone's screen is taller than most desktops: the window keeps its shape and fits the
    // part of the desktop left for windows, and follows the user's resizing from there.
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        HostFitWindowSize(width, height, usable.w, usable.h, width, height);
    state.window = SDL_CreateWindow("Kesto", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (state.window == nullptr || !SDL_GetWindowWMInfo(state.window, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        if (state.window != nullptr)
            SDL_DestroyWindow(state.window);
        state.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    state.x11Window = static_cast<unsigned long>(info.info.x11.window);
    state.display = PlatformDisplay(EGL_PLATFORM_X11_EXT, info.info.x11.display);
    if (state.display == EGL_NO_DISPLAY || !eglInitialize(state.display, nullptr, nullptr))
    {
        SetError("eglInitialize (window)");
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        state.display = EGL_NO_DISPLAY;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool OpenSurfacelessDisplay(DisplayState& state)
{
    if (!HasClientExtension("EGL_MESA_platform_surfaceless"))
    {
        state.lastError = "EGL_MESA_platform_surfaceless is not offered";
        return false;
    }
    state.display = PlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (state.display == EGL_NO_DISPLAY || !eglInitialize(state.display, nullptr, nullptr))
    {
        SetError("eglInitialize (surfaceless)");
        state.display = EGL_NO_DISPLAY;
        return false;
    }
    return true;
}

EGLConfig ChooseConfig(EGLDisplay display, int majorVersion, bool window)
{
    const EGLint renderable = majorVersion >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, renderable,
                                 EGL_SURFACE_TYPE,    window ? EGL_WINDOW_BIT : 0,
                                 EGL_RED_SIZE,        8,
                                 EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,       8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return nullptr;
    return config;
}

// The window surface is made once, with the config of the first context.
bool EnsureWindowSurface(DisplayState& state, EGLConfig config)
{
    if (state.windowSurface != EGL_NO_SURFACE)
        return true;
    state.windowSurface = eglCreatePlatformWindowSurface(state.display, config, &state.x11Window, nullptr);
    if (state.windowSurface == EGL_NO_SURFACE)
    {
        SetError("eglCreatePlatformWindowSurface");
        return false;
    }
    return true;
}
} // namespace

HostGLPlatform HostGLOpenDisplay(bool wantWindow, int windowWidth, int windowHeight)
{
    std::lock_guard<std::mutex> lock(g_DisplayMutex);
    DisplayState& state = State();
    if (state.tried)
        return state.platform;
    state.tried = true;
    if (wantWindow && windowWidth > 0 && windowHeight > 0 && OpenWindowDisplay(state, windowWidth, windowHeight))
        state.platform = HostGLPlatform::Window;
    else if (OpenSurfacelessDisplay(state))
        state.platform = HostGLPlatform::Surfaceless;
    if (state.platform != HostGLPlatform::NoDisplay && !eglBindAPI(EGL_OPENGL_ES_API))
    {
        SetError("eglBindAPI");
        eglTerminate(state.display);
        state.display = EGL_NO_DISPLAY;
        state.platform = HostGLPlatform::NoDisplay;
    }
    // A desktop window takes the keys of the machine's keyboard.
    if (state.platform == HostGLPlatform::Window)
        HostSetHardwareKeyboard(true);
    return state.platform;
}

HostGLPlatform HostGLDisplayPlatform()
{
    return State().platform;
}

void HostGLCloseDisplay()
{
    std::lock_guard<std::mutex> lock(g_DisplayMutex);
    DisplayState& state = State();
    if (state.display != EGL_NO_DISPLAY)
    {
        eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        for (HostGLContext* context : state.contexts)
        {
            eglDestroyContext(state.display, context->context);
            delete context;
        }
        if (state.windowSurface != EGL_NO_SURFACE)
            eglDestroySurface(state.display, state.windowSurface);
        eglTerminate(state.display);
    }
    state.contexts.clear();
    if (state.window != nullptr)
    {
        HostSetHardwareKeyboard(false);
        SDL_DestroyWindow(state.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const int refused = state.refusedVersion;
    const bool keepFrames = state.keepPresentedFrames;
    state = DisplayState();
    state.refusedVersion = refused;
    state.keepPresentedFrames = keepFrames;
    t_CurrentContext = nullptr;
}

std::string HostGLLastError()
{
    return State().lastError;
}

HostGLContext* HostGLCreateContext(int majorVersion, HostGLContext* shareWith)
{
    DisplayState& state = State();
    if (state.platform == HostGLPlatform::NoDisplay)
    {
        state.lastError = "no EGL display is open";
        return nullptr;
    }
    if (majorVersion != 2 && majorVersion != 3)
    {
        state.lastError = "only OpenGL ES 2 and 3 contexts exist";
        return nullptr;
    }
    if (majorVersion == state.refusedVersion)
    {
        state.lastError = "OpenGL ES " + std::to_string(majorVersion) + " contexts are refused";
        return nullptr;
    }
    const bool window = state.platform == HostGLPlatform::Window;
    EGLConfig config = ChooseConfig(state.display, majorVersion, window);
    if (config == nullptr)
    {
        SetError("eglChooseConfig");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, majorVersion, EGL_NONE};
    EGLContext context = eglCreateContext(state.display, config, shareWith ? shareWith->context : EGL_NO_CONTEXT,
                                          attributes);
    if (context == EGL_NO_CONTEXT)
    {
        SetError("eglCreateContext");
        return nullptr;
    }
    if (window && !EnsureWindowSurface(state, config))
    {
        eglDestroyContext(state.display, context);
        return nullptr;
    }
    HostGLContext* result = new HostGLContext();
    result->context = context;
    result->config = config;
    result->majorVersion = majorVersion;
    std::lock_guard<std::mutex> lock(g_DisplayMutex);
    state.contexts.push_back(result);
    return result;
}

void HostGLDestroyContext(HostGLContext* context)
{
    if (context == nullptr)
        return;
    DisplayState& state = State();
    if (t_CurrentContext == context)
        HostGLMakeCurrent(nullptr);
    std::lock_guard<std::mutex> lock(g_DisplayMutex);
    for (size_t i = 0; i < state.contexts.size(); ++i)
    {
        if (state.contexts[i] == context)
        {
            eglDestroyContext(state.display, context->context);
            state.contexts.erase(state.contexts.begin() + static_cast<std::ptrdiff_t>(i));
            delete context;
            return;
        }
    }
}

int HostGLContextVersion(const HostGLContext* context)
{
    return context ? context->majorVersion : 0;
}

bool HostGLMakeCurrent(HostGLContext* context)
{
    DisplayState& state = State();
    if (state.display == EGL_NO_DISPLAY)
        return context == nullptr;
    // The window surface stays attached so that a present needs no second switch.
    EGLSurface surface = context && state.windowSurface != EGL_NO_SURFACE ? state.windowSurface : EGL_NO_SURFACE;
    if (!eglMakeCurrent(state.display, surface, surface, context ? context->context : EGL_NO_CONTEXT))
    {
        SetError("eglMakeCurrent");
        return false;
    }
    t_CurrentContext = context;
    return true;
}

HostGLContext* HostGLCurrentContext()
{
    return t_CurrentContext;
}

void HostGLSetRefusedContextVersion(int majorVersion)
{
    State().refusedVersion = majorVersion;
}

void* HostGLGetProcAddress(const char* name)
{
    if (name == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool HostGLCreateBackBuffer(HostGLBackBuffer& buffer, int width, int height)
{
    if (t_CurrentContext == nullptr || width <= 0 || height <= 0)
        return false;
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    // A rebuilt (resized) back buffer stays bound where the old one was.
    const bool replacesBound = buffer.framebuffer != 0 && static_cast<GLuint>(previousFramebuffer) == buffer.framebuffer;
    HostGLDestroyBackBuffer(buffer);
    glGenRenderbuffers(1, &buffer.colorRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.colorRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &buffer.depthStencilRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.depthStencilRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &buffer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer.colorRenderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer.depthStencilRenderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer.depthStencilRenderbuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, replacesBound ? buffer.framebuffer : static_cast<GLuint>(previousFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    buffer.width = width;
    buffer.height = height;
    if (!complete)
    {
        State().lastError = "the back buffer framebuffer is incomplete";
        HostGLDestroyBackBuffer(buffer);
    }
    return complete;
}

void HostGLDestroyBackBuffer(HostGLBackBuffer& buffer)
{
    if (t_CurrentContext != nullptr)
    {
        if (buffer.framebuffer != 0)
            glDeleteFramebuffers(1, &buffer.framebuffer);
        if (buffer.colorRenderbuffer != 0)
            glDeleteRenderbuffers(1, &buffer.colorRenderbuffer);
        if (buffer.depthStencilRenderbuffer != 0)
            glDeleteRenderbuffers(1, &buffer.depthStencilRenderbuffer);
    }
    buffer = HostGLBackBuffer();
}

bool HostGLReadBackBuffer(const HostGLBackBuffer& buffer, HostGLFrame& frame)
{
    if (t_CurrentContext == nullptr || buffer.framebuffer == 0)
        return false;
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    const size_t rowBytes = static_cast<size_t>(buffer.width) * 4;
    frame.pixels.resize(rowBytes * static_cast<size_t>(buffer.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, buffer.width, buffer.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    frame.width = buffer.width;
    frame.height = buffer.height;
    return true;
}

bool HostGLPresentFramebuffer(uint32_t framebuffer, int width, int height, HostGLFrame* keep, bool toWindow)
{
    DisplayState& state = State();
    if (t_CurrentContext == nullptr || framebuffer == 0)
        return false;
    HostGLFrame* target = keep;
    if (toWindow)
        target = state.keepPresentedFrames ? &state.lastFrame : nullptr;
    if (target != nullptr)
    {
        const HostGLBackBuffer source{framebuffer, 0, 0, width, height};
        if (!HostGLReadBackBuffer(source, *target))
            return false;
    }
    if (!toWindow || state.platform != HostGLPlatform::Window || state.windowSurface == EGL_NO_SURFACE)
        return true;
    GLint previousRead = 0, previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    // Mesa gives every context a 3.x implementation, so the core blit is there even under a 2.0 device.
    auto blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(eglGetProcAddress("glBlitFramebuffer"));
    EGLint surfaceWidth = 0, surfaceHeight = 0;
    eglQuerySurface(state.display, state.windowSurface, EGL_WIDTH, &surfaceWidth);
    eglQuerySurface(state.display, state.windowSurface, EGL_HEIGHT, &surfaceHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (blit != nullptr)
        blit(0, 0, width, height, 0, 0, surfaceWidth, surfaceHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    const bool swapped = eglSwapBuffers(state.display, state.windowSurface) == EGL_TRUE;
    if (!swapped)
        SetError("eglSwapBuffers");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    return swapped;
}

bool HostGLPresentPixels(const uint8_t* rgba, int width, int height)
{
    if (t_CurrentContext == nullptr || rgba == nullptr || width <= 0 || height <= 0)
        return false;
    GLint previousTexture = 0, previousFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const bool presented = complete && HostGLPresentFramebuffer(framebuffer, width, height, nullptr, true);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    if (!complete)
        SetError("glCheckFramebufferStatus");
    return presented;
}

bool HostGLPresentBackBuffer(const HostGLBackBuffer& buffer)
{
    return HostGLPresentFramebuffer(buffer.framebuffer, buffer.width, buffer.height, nullptr, true);
}

void HostFitWindowSize(int width, int height, int usableWidth, int usableHeight, int& outWidth, int& outHeight)
{
    outWidth = width;
    outHeight = height;
    if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0)
        return;
    if (width <= usableWidth && height <= usableHeight)
        return;
    const double scale = std::min(static_cast<double>(usableWidth) / width, static_cast<double>(usableHeight) / height);
    outWidth = std::max(1, static_cast<int>(width * scale));
    outHeight = std::max(1, static_cast<int>(height * scale));
}

bool HostGLWindowSize(int& outWidth, int& outHeight)
{
    DisplayState& state = State();
    if (state.window == nullptr)
        return false;
    SDL_GetWindowSize(state.window, &outWidth, &outHeight);
    return true;
}

const HostGLFrame& HostGLLastPresentedFrame()
{
    return State().lastFrame;
}

void HostGLSetKeepPresentedFrames(bool keep)
{
    DisplayState& state = State();
    state.keepPresentedFrames = keep;
    if (!keep)
        state.lastFrame = HostGLFrame();
}
