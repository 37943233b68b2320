#include "ScriptingAPI/Application/Screen.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_ScreenOrientation = lintra::DefineValueType<ScreenOrientation>(
    "KestoEngine.dll", "KestoEngine", "ScreenOrientation", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(Screen, "KestoEngine.dll", "KestoEngine", "Screen", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_width, lintra::kMethodPublic)
    LINTRA_METHOD(get_height, lintra::kMethodPublic)
    LINTRA_METHOD(get_dpi, lintra::kMethodPublic)
    LINTRA_METHOD(get_orientation, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScreenClasses()
{
}

namespace
{
void SetFlag(void (*&cache)(int32_t), const char* signature, bool value)
{
    BindInternalCall(cache, signature)(value ? 1 : 0);
}
} // namespace

int32_t Screen::get_width()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Screen::get_width()")();
}

int32_t Screen::get_height()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Screen::get_height()")();
}

float Screen::get_dpi()
{
    static float (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Screen::get_dpi()")();
}

bool Screen::get_fullScreen()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Screen::get_fullScreen()")() != 0;
}

void Screen::set_fullScreen(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    SetFlag(s_Function, "KestoEngine.Screen::set_fullScreen(System.Boolean)", value);
}

ScreenOrientation Screen::get_orientation()
{
    static int32_t (*s_Function)() = nullptr;
    return static_cast<ScreenOrientation>(BindInternalCall(s_Function, "KestoEngine.Screen::get_orientation()")());
}

void Screen::set_autorotateToPortrait(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    SetFlag(s_Function, "KestoEngine.Screen::set_autorotateToPortrait(System.Boolean)", value);
}

void Screen::set_autorotateToPortraitUpsideDown(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    SetFlag(s_Function, "KestoEngine.Screen::set_autorotateToPortraitUpsideDown(System.Boolean)", value);
}

void Screen::set_autorotateToLandscapeLeft(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    SetFlag(s_Function, "KestoEngine.Screen::set_autorotateToLandscapeLeft(System.Boolean)", value);
}

void Screen::set_autorotateToLandscapeRight(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    SetFlag(s_Function, "KestoEngine.Screen::set_autorotateToLandscapeRight(System.Boolean)", value);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen)
{
    SetResolution(width, height, fullscreen, 0);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    static void (*s_Function)(int32_t, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)")(
        width, height, fullscreen ? 1 : 0, preferredRefreshRate);
}
} // namespace KestoEngine
