#include "Runtime/Objects/MessageDefinition.h"

namespace
{
// Constant-initialised, so definitions constructed by any static initialiser find it.
MessageDefinitionList* g_MessageDefinitions = nullptr;
} // namespace

MessageDefinition::MessageDefinition(const char* name_, int32_t options_, int32_t parameterKind_,
                                     const char* scriptParameterType_)
    : name(name_), scriptParameterType(scriptParameterType_), messageID(-1), parameterKind(parameterKind_),
      options(options_)
{
    if (g_MessageDefinitions == nullptr)
        g_MessageDefinitions = new MessageDefinitionList();
    g_MessageDefinitions->push_back(this);
}

MessageDefinition::~MessageDefinition()
{
    if (g_MessageDefinitions != nullptr)
        g_MessageDefinitions->remove(this);
}

const MessageDefinitionList& GetMessageDefinitionList()
{
    static const MessageDefinitionList s_Empty;
    return g_MessageDefinitions != nullptr ? *g_MessageDefinitions : s_Empty;
}

void ReleaseMessageDefinitionList()
{
    delete g_MessageDefinitions;
    g_MessageDefinitions = nullptr;
}

MessagePayload MessagePayload::Int(int32_t v)
{
    MessagePayload payload;
    payload.kind = kMessageParameterInt;
    payload.value.intValue = v;
    return payload;
}

MessagePayload MessagePayload::Bool(bool v)
{
    MessagePayload payload;
    payload.kind = kMessageParameterBool;
    payload.value.boolValue = v;
    return payload;
}

MessagePayload MessagePayload::Float(float v)
{
    MessagePayload payload;
    payload.kind = kMessageParameterFloat;
    payload.value.floatValue = v;
    return payload;
}

MessagePayload MessagePayload::ObjectPointer(Object* object, int32_t kind)
{
    MessagePayload payload;
    payload.kind = kind;
    payload.value.pointer = object;
    return payload;
}
