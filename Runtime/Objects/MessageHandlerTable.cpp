#include "Runtime/Objects/MessageHandlerTable.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>

namespace
{
void ReportMessageError(const std::string& text)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeError, 0);
}

void GrowTo(ClassMessageHandlers& handlers, size_t size)
{
    if (handlers.handlers.size() < size)
    {
        handlers.handlers.resize(size, nullptr);
        handlers.declaredKinds.resize(size, 0);
    }
}
} // namespace

void ClassMessageHandlers::SetHandler(int32_t messageID, MessageHandler handler, int32_t declaredKind)
{
    if (messageID < 0)
        return;
    GrowTo(*this, static_cast<size_t>(messageID) + 1);
    handlers[messageID] = handler;
    declaredKinds[messageID] = declaredKind;
}

void ClassMessageHandlers::SetGeneralHandler(MessageHandler handler, WillHandleMessageTest test)
{
    generalHandler = handler;
    willHandle = test;
}

void ClassMessageHandlers::InheritFrom(const ClassMessageHandlers& base)
{
    GrowTo(*this, base.handlers.size());
    for (size_t id = 0; id < base.handlers.size(); ++id)
    {
        if (handlers[id] == nullptr && base.handlers[id] != nullptr)
        {
            handlers[id] = base.handlers[id];
            declaredKinds[id] = base.declaredKinds[id];
        }
    }
    if (generalHandler == nullptr)
    {
        generalHandler = base.generalHandler;
        willHandle = base.willHandle;
    }
}

void ClassMessageHandlers::Clear()
{
    *this = ClassMessageHandlers();
}

bool ClassMessageHandlers::HasHandler(const MessageDefinition& definition) const
{
    const int32_t id = definition.messageID;
    if (id >= 0 && static_cast<size_t>(id) < handlers.size() && handlers[id] != nullptr)
        return true;
    return generalHandler != nullptr && (definition.options & kMessageSendToScripts) != 0;
}

void ClassMessageHandlers::HandleMessage(Object* receiver, int32_t messageID, const MessagePayload& payload) const
{
    if (messageID >= 0 && static_cast<size_t>(messageID) < handlers.size() && handlers[messageID] != nullptr)
        handlers[messageID](receiver, messageID, payload);
    else if (generalHandler != nullptr)
        generalHandler(receiver, messageID, payload);
}

bool ClassMessageHandlers::WillHandle(Object* receiver, const MessageDefinition& definition) const
{
    const int32_t id = definition.messageID;
    if (id >= 0 && static_cast<size_t>(id) < handlers.size() && handlers[id] != nullptr)
        return true;
    if (generalHandler != nullptr && (definition.options & kMessageSendToScripts) != 0)
        return willHandle != nullptr && willHandle(receiver, id, MessagePayload::None());
    return false;
}

void MessageHandlerTable::AssignMessageIDs()
{
    std::map<std::string, const MessageDefinition*> byName;
    for (const MessageDefinition* definition : GetMessageDefinitionList())
    {
        if ((definition->options & kMessageNoID) != 0)
            continue;
        auto [entry, inserted] = byName.emplace(definition->name, definition);
        if (inserted)
            continue;
        const MessageDefinition& first = *entry->second;
        const std::string conflict = std::string("There are conflicting definitions of the message: ") +
                                     definition->name +
                                     ". The parameter of one message has to be the same across all definitions of "
                                     "that message.";
        if (first.parameterKind != definition->parameterKind)
            ReportMessageError(conflict);
        if (first.scriptParameterType != definition->scriptParameterType)
            ReportMessageError(conflict);
        if (first.options != definition->options)
            ReportMessageError(std::string("There are conflicting options of the message: ") + definition->name);
    }

    m_Definitions.clear();
    m_NameToID.clear();
    m_Definitions.reserve(byName.size());
    int32_t count = 0;
    for (const auto& [name, definition] : byName)
    {
        m_NameToID.emplace(name, count);
        m_Definitions.push_back(*definition);
        m_Definitions.back().messageID = count;
        ++count;
    }
    m_MessageCount = count;

    for (MessageDefinition* definition : GetMessageDefinitionList())
    {
        auto found = m_NameToID.find(definition->name);
        if (found != m_NameToID.end())
            definition->messageID = found->second;
    }
}

void MessageHandlerTable::Build(const std::vector<ClassMessageHandlers>& registration)
{
    m_ClassHandlers = registration;
    m_ClassCount = static_cast<int32_t>(m_ClassHandlers.size());
    m_MessageCount = static_cast<int32_t>(m_NameToID.size());
    m_SupportMatrix.assign(static_cast<size_t>(m_ClassCount) * m_MessageCount, false);

    for (int32_t classID = 0; classID < m_ClassCount; ++classID)
    {
        const ClassMessageHandlers& handlers = m_ClassHandlers[classID];
        for (int32_t messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageDefinition& definition = m_Definitions[messageID];
            bool supported = handlers.HasHandler(definition);
            if (supported && static_cast<size_t>(messageID) < handlers.handlers.size())
            {
                const int32_t declared = handlers.declaredKinds[messageID];
                if (declared != 0 && declared != definition.parameterKind)
                {
                    ReportMessageError(FormatString(
                        "The message: %s in the class with classID: %d uses a parameter type that is different "
                        "from the message's parameter type: %d != %d.",
                        definition.name, classID, declared, definition.parameterKind));
                    supported = false;
                }
            }
            m_SupportMatrix[static_cast<size_t>(classID) + static_cast<size_t>(messageID) * m_ClassCount] = supported;
        }
    }
}

bool MessageHandlerTable::WillHandleMessage(Object* receiver, int32_t classID, int32_t messageID) const
{
    if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
        return false;
    return m_ClassHandlers[classID].WillHandle(receiver, m_Definitions[messageID]);
}

int32_t MessageHandlerTable::FindMessageID(const std::string& name) const
{
    auto found = m_NameToID.find(name);
    return found != m_NameToID.end() ? found->second : -1;
}
