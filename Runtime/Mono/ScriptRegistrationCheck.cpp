#include "Runtime/Mono/ScriptRegistrationCheck.h"

#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Objects/MessageTables.h"

#include <cstring>

namespace
{
bool IsEngineMessage(const char* name)
{
    for (const char* slotName : kScriptMessageSlotNames)
        if (std::strcmp(slotName, name) == 0)
            return true;
    // The table exists once the object model started; before that the probed names stand.
    const MessageHandlerTable* table = GetMessageHandlerTable();
    return table == nullptr || table->FindMessageID(name) >= 0;
}

bool RegistersMethod(const lintra::ClassInfo& klass, const char* name)
{
    for (const lintra::MethodInfo& method : klass.methods)
        if (std::strcmp(method.name, name) == 0)
            return true;
    return false;
}
} // namespace

std::vector<std::string> FindUnregisteredMessageMethods(const lintra::ClassInfo& klass,
                                                        const lintra::ProbedMethods& declared)
{
    std::vector<std::string> missing;
    for (size_t i = 0; i < declared.count; ++i)
    {
        const char* name = declared.names[i];
        if (name != nullptr && IsEngineMessage(name) && !RegistersMethod(klass, name))
            missing.emplace_back(name);
    }
    return missing;
}

void ReportUnregisteredMessageMethods(const lintra::ClassInfo& klass, const lintra::ProbedMethods& declared)
{
    for (const std::string& method : FindUnregisteredMessageMethods(klass, declared))
    {
        const std::string fullName =
            klass.ns != nullptr && klass.ns[0] != '\0' ? FormatString("%s.%s", klass.ns, klass.name) : klass.name;
        const std::string message =
            FormatString("Script class '%s' declares the message method '%s' but does not register it, so the engine "
                         "never calls it; declare it with LINTRA_DECLARE_METHOD or add it to the class's registration",
                         fullName.c_str(), method.c_str());
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
    }
}

void InstallScriptRegistrationCheck()
{
    lintra::SetClassRegistrationCheck(&ReportUnregisteredMessageMethods);
}
