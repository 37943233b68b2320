#include "ScriptingAPI/Audio/WebCamDevice.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(WebCamDevice, "KestoEngine.dll", "KestoEngine", "WebCamDevice", lintra::kClassPublic)
    LINTRA_FIELD(m_Name, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Flags, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkWebCamDevices()
{
}
} // namespace KestoEngine
