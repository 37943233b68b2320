#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include "Runtime/Mono/ObjectModelRuntimeFunctions.h"
#include "Runtime/Mono/ScriptComponentRuntimeFunctions.h"
#include "Runtime/Mono/ScriptRegistrationCheck.h"
#include "ScriptingAPI/ScriptingAPIRegistration.h"

#include <vector>

namespace
{
std::vector<InternalCallRegistrationFunction>& Registrations()
{
    static std::vector<InternalCallRegistrationFunction>* registrations =
        new std::vector<InternalCallRegistrationFunction>();
    return *registrations;
}
} // namespace

void AddInternalCallRegistration(InternalCallRegistrationFunction function)
{
    if (function != nullptr)
        Registrations().push_back(function);
}

void RunInternalCallRegistrations()
{
    for (InternalCallRegistrationFunction function : Registrations())
        function();
}

void CreateRootScriptingDomain()
{
    if (lintra::IsInitialized())
        return;
    // The runtime keeps the registrations in its internal-call map before it exists.
    RunInternalCallRegistrations();
    // The class library's classes must be linked in before the runtime links the registered
    // classes: a program that names none of them directly would otherwise lose them.
    System::RegisterClassLibrary();
    KestoEngine::RegisterScriptingAPI();
    InstallScriptRegistrationCheck();
    lintra::Initialize("Lintra Root Domain");
    int argc = 0;
    const char** argv = nullptr;
    GetCommandLineArguments(argc, argv);
    lintra::SetMainArguments(argc, argv);
    InstallObjectModelRuntimeFunctions();
    InstallScriptComponentRuntimeFunctions();
}
