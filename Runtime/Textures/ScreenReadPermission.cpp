#include "Runtime/Textures/ScreenReadPermission.h"

namespace
{
bool g_ScreenReadAllowed = true;
}

bool IsScreenReadAllowed()
{
    return g_ScreenReadAllowed;
}

void ForbidScreenRead()
{
    g_ScreenReadAllowed = false;
}

void ResetScreenReadPermission()
{
    g_ScreenReadAllowed = true;
}
