#include "ScriptingAPI/Network/NetworkPlayer.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(NetworkPlayer, "KestoEngine.dll", "KestoEngine", "NetworkPlayer", lintra::kClassPublic)
    LINTRA_FIELD(m_Index, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkNetworkPlayerClasses()
{
}
} // namespace KestoEngine
