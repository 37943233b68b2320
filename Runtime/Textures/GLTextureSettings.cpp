#include "Runtime/Textures/GLTextureSettings.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"

#include <algorithm>

namespace
{
int g_UserMinAniso = 1;
int g_UserMaxAniso = 16;

void ReportAnisoError(const char* message)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0);
}
} // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = m_FilterMode < 0 ? 0 : std::min(m_FilterMode, 2);
    m_WrapMode = m_WrapMode < 0 ? 0 : std::min(m_WrapMode, 1);
}

int GLTextureSettings::GetDeviceAnisotropy() const
{
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    if (m_Aniso < g_UserMinAniso)
        return g_UserMinAniso;
    return std::min(m_Aniso, g_UserMaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, int colorSpace) const
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, GetDeviceAnisotropy(), hasMipMap,
                                 colorSpace);
}

void SetAnisoLimits(int minimum, int maximum)
{
    g_UserMinAniso = minimum;
    g_UserMaxAniso = maximum;
    if (minimum < 1)
        ReportAnisoError("gUserMinAniso < 1");
    if (maximum > 16)
        ReportAnisoError("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = g_UserMinAniso;
    maximum = g_UserMaxAniso;
}
