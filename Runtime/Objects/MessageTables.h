#pragma once

#include "Runtime/Objects/MessageHandlerTable.h"

// The engine's one message handler table and the registration array classes write their
// handlers into before the table is built.

// Creates the table and the empty registration array and assigns the message IDs; engine
// start, right after the class registry is initialised.
void CreateMessageTables();
// Frees the table and the registration array (the game object class's clean-up).
void DestroyMessageTables();
// Null before CreateMessageTables.
MessageHandlerTable* GetMessageHandlerTable();

// Called by class initialisation callbacks, after CreateMessageTables.
void RegisterMessageHandler(int32_t classID, const MessageDefinition& definition, MessageHandler handler,
                            int32_t declaredKind);
void RegisterGeneralMessageHandler(int32_t classID, MessageHandler handler, WillHandleMessageTest test);
// Inherits handlers down every registered class chain, builds the support matrix and empties
// the registration array. Handlers registered afterwards are not seen.
void BuildMessageTables();

// Delivers the message to the object when its class handles it.
void SendMessageToObject(Object* object, const MessageDefinition& definition, const MessagePayload& payload);
