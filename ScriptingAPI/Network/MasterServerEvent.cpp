#include "ScriptingAPI/Network/MasterServerEvent.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_MasterServerEvent = lintra::DefineValueType<MasterServerEvent>(
    "KestoEngine.dll", "KestoEngine", "MasterServerEvent", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

static const bool s_MasterServerEventNames = System::EnumMembers::DefineNames<MasterServerEvent>(
    {{"RegistrationFailedGameType", MasterServerEvent::RegistrationFailedGameType},
     {"RegistrationFailedGameName", MasterServerEvent::RegistrationFailedGameName},
     {"RegistrationFailedNoServer", MasterServerEvent::RegistrationFailedNoServer},
     {"RegistrationSucceeded", MasterServerEvent::RegistrationSucceeded},
     {"HostListReceived", MasterServerEvent::HostListReceived}},
    false);

void LinkMasterServerEventClasses()
{
}
} // namespace KestoEngine
