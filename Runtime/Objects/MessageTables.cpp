#include "Runtime/Objects/MessageTables.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

#include <algorithm>

namespace
{
constexpr int32_t kComponentClassID = 2;

MessageHandlerTable* g_MessageHandlerTable = nullptr;
std::vector<ClassMessageHandlers>* g_RegistrationArray = nullptr;
int32_t g_HighestComponentClassID = -1;

ClassMessageHandlers& RegistrationEntry(int32_t classID)
{
    if (g_HighestComponentClassID < 0)
    {
        DynamicArray<int32_t> derived(kMemTempAlloc);
        ClassRegistry::CollectDerivedClassIDs(kComponentClassID, derived, false);
        g_HighestComponentClassID = derived.empty() ? 0 : *std::max_element(derived.begin(), derived.end());
    }
    const size_t size = static_cast<size_t>(std::max(classID, g_HighestComponentClassID)) + 1;
    if (g_RegistrationArray->size() < size)
        g_RegistrationArray->resize(size);
    return (*g_RegistrationArray)[classID];
}
} // namespace

void CreateMessageTables()
{
    DestroyMessageTables();
    g_MessageHandlerTable = new MessageHandlerTable();
    g_RegistrationArray = new std::vector<ClassMessageHandlers>();
    g_HighestComponentClassID = -1;
    g_MessageHandlerTable->AssignMessageIDs();
}

void DestroyMessageTables()
{
    delete g_MessageHandlerTable;
    g_MessageHandlerTable = nullptr;
    delete g_RegistrationArray;
    g_RegistrationArray = nullptr;
}

MessageHandlerTable* GetMessageHandlerTable()
{
    return g_MessageHandlerTable;
}

void RegisterMessageHandler(int32_t classID, const MessageDefinition& definition, MessageHandler handler,
                            int32_t declaredKind)
{
    assert(g_RegistrationArray != nullptr && "message tables are created at engine start");
    if (g_RegistrationArray == nullptr || classID < 0 || definition.messageID < 0)
        return;
    RegistrationEntry(classID).SetHandler(definition.messageID, handler, declaredKind);
}

void RegisterGeneralMessageHandler(int32_t classID, MessageHandler handler, WillHandleMessageTest test)
{
    assert(g_RegistrationArray != nullptr && "message tables are created at engine start");
    if (g_RegistrationArray == nullptr || classID < 0)
        return;
    RegistrationEntry(classID).SetGeneralHandler(handler, test);
}

void BuildMessageTables()
{
    if (g_MessageHandlerTable == nullptr || g_RegistrationArray == nullptr)
        return;
    int32_t highest = 0;
    for (int32_t classID = 0; classID < ClassRegistry::kClassCount; ++classID)
    {
        if (ClassRegistry::IsRegistered(classID))
            highest = classID;
    }
    std::vector<ClassMessageHandlers>& registration = *g_RegistrationArray;
    registration.resize(static_cast<size_t>(highest) + 1);
    for (int32_t classID = 0; classID <= highest; ++classID)
    {
        if (!ClassRegistry::IsRegistered(classID))
            continue;
        for (int32_t base = ClassRegistry::GetSuperClassID(classID); base != 0;
             base = ClassRegistry::GetSuperClassID(base))
            registration[classID].InheritFrom(registration[base]);
    }
    g_MessageHandlerTable->Build(registration);
    registration.clear();
}

void SendMessageToObject(Object* object, const MessageDefinition& definition, const MessagePayload& payload)
{
    if (object == nullptr || g_MessageHandlerTable == nullptr)
        return;
    const int32_t classID = object->GetClassID();
    if (g_MessageHandlerTable->HasMessageSupport(classID, definition.messageID))
        g_MessageHandlerTable->GetClassHandlers(classID).HandleMessage(object, definition.messageID, payload);
}
