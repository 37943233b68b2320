#include "Game/Shell/AdClosedHandler.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AdClosedHandler, "Assembly-CSharp.dll", "", "AdClosedHandler", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkAdClosedHandler()
{
}
} // namespace Game
