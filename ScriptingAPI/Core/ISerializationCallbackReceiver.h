#pragma once

#include "Kits/Lintra/LintraRegistration.h"

// KestoEngine.ISerializationCallbackReceiver: a serializable class that implements it hears
// from the script-field serializer just before its fields are written and right after they
// were read, so that it can keep run-time state that is built from the stored fields.
namespace KestoEngine
{
struct ISerializationCallbackReceiver : lintra::Object
{
    LINTRA_OBJECT(ISerializationCallbackReceiver, lintra::Object)
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkSerializationCallbackReceiverClasses();
} // namespace KestoEngine
