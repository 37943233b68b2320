#pragma once

#include "Runtime/Objects/MessageDefinition.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Per-class message handlers and the support matrix that says, with one bit per
// (class, message), whether objects of a class handle a message.

using MessageHandler = void (*)(Object* receiver, int32_t messageID, const MessagePayload& payload);
using WillHandleMessageTest = bool (*)(Object* receiver, int32_t messageID, const MessagePayload& payload);

// The handlers of one class ID.
struct ClassMessageHandlers
{
    // Indexed by message ID; null means none.
    std::vector<MessageHandler> handlers;
    // The parameter kind each handler expects (0: it ignores the parameter).
    std::vector<int32_t> declaredKinds;
    MessageHandler generalHandler = nullptr;
    WillHandleMessageTest willHandle = nullptr;

    // A second registration for the same message replaces the first.
    void SetHandler(int32_t messageID, MessageHandler handler, int32_t declaredKind);
    void SetGeneralHandler(MessageHandler handler, WillHandleMessageTest test);
    // Fills only what this class lacks, so that the nearest base wins when applied upward.
    void InheritFrom(const ClassMessageHandlers& base);
    void Clear();
    bool HasHandler(const MessageDefinition& definition) const;
    // Callers call it only when the support bit is set.
    void HandleMessage(Object* receiver, int32_t messageID, const MessagePayload& payload) const;
    bool WillHandle(Object* receiver, const MessageDefinition& definition) const;
};

class MessageHandlerTable
{
public:
    // Numbers the definitions of the global list that take part, in byte-wise name order.
    void AssignMessageIDs();
    // Copies the (already inherited) registration array and computes the support matrix.
    void Build(const std::vector<ClassMessageHandlers>& registration);

    bool HasMessageSupport(int32_t classID, int32_t messageID) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return false;
        const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageID) * m_ClassCount;
        return m_SupportMatrix[bit];
    }
    // Mutes a class's handler of one message for every object, or lets it speak again; a bit
    // outside the table is ignored. The handler itself stays registered.
    void SetMessageSupport(int32_t classID, int32_t messageID, bool supported)
    {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return;
        m_SupportMatrix[static_cast<size_t>(classID) + static_cast<size_t>(messageID) * m_ClassCount] = supported;
    }
    const ClassMessageHandlers& GetClassHandlers(int32_t classID) const { return m_ClassHandlers[classID]; }
    bool WillHandleMessage(Object* receiver, int32_t classID, int32_t messageID) const;

    int32_t GetClassCount() const { return m_ClassCount; }
    int32_t GetMessageCount() const { return m_MessageCount; }
    // IDs run from 0 to the message count - 1.
    const char* GetMessageName(int32_t messageID) const { return m_Definitions[messageID].name; }
    int32_t GetParameterKind(int32_t messageID) const { return m_Definitions[messageID].parameterKind; }
    MessageDefinition GetDefinition(int32_t messageID) const { return m_Definitions[messageID]; }
    // -1 for a name without an ID.
    int32_t FindMessageID(const std::string& name) const;

private:
    std::vector<bool> m_SupportMatrix;
    std::vector<ClassMessageHandlers> m_ClassHandlers;
    int32_t m_ClassCount = 0;
    int32_t m_MessageCount = 0;
    std::vector<MessageDefinition> m_Definitions;
    std::map<std::string, int32_t> m_NameToID;
};
