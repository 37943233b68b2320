#include "Kits/Services/ServiceDelegates.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace Kits
{
// clang-format off
LINTRA_CLASS(ServiceAction, "KestoKits.dll", "Kits", "ServiceAction", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(ServiceTextHandler, "KestoKits.dll", "Kits", "ServiceTextHandler", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(AdErrorHandler, "KestoKits.dll", "Kits", "AdErrorHandler", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(AdShouldDisplayHandler, "KestoKits.dll", "Kits", "AdShouldDisplayHandler", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(AdRewardHandler, "KestoKits.dll", "Kits", "AdRewardHandler", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(HideGameDelegate, "KestoKits.dll", "Kits", "HideGameDelegate", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(NotificationReceived, "KestoKits.dll", "Kits", "NotificationReceived", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkServiceDelegates()
{
}
} // namespace Kits
