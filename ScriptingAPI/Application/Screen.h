#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.Screen: size, density, orientation, autorotation and resolution requests.
namespace KestoEngine
{
enum class ScreenOrientation : int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
    Landscape = 3,
};

struct Screen : lintra::Object
{
    LINTRA_OBJECT(Screen, lintra::Object)

    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static bool get_fullScreen();
    static void set_fullScreen(bool value);
    static ScreenOrientation get_orientation();
    static void set_autorotateToPortrait(bool value);
    static void set_autorotateToPortraitUpsideDown(bool value);
    static void set_autorotateToLandscapeLeft(bool value);
    static void set_autorotateToLandscapeRight(bool value);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
};

void LinkScreenClasses();
} // namespace KestoEngine
