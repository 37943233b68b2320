#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(NetworkViewID, "KestoEngine.dll", "KestoEngine", "NetworkViewID", lintra::kClassPublic)
    LINTRA_FIELD(a, lintra::kFieldPrivate)
    LINTRA_FIELD(b, lintra::kFieldPrivate)
    LINTRA_FIELD(c, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_STRUCT(NetworkMessageInfo, "KestoEngine.dll", "KestoEngine", "NetworkMessageInfo", lintra::kClassPublic)
    LINTRA_FIELD(m_TimeStamp, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Sender, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ViewID, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_CLASS(RPC, "KestoEngine.dll", "KestoEngine", "RPC", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void RPC::ctor()
{
}

void LinkNetworkMessageInfoClasses()
{
}
} // namespace KestoEngine
