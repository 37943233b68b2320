#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(ISerializationCallbackReceiver, "KestoEngine.dll", "KestoEngine", "ISerializationCallbackReceiver", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(OnBeforeSerialize)
    LINTRA_INTERFACE_METHOD(OnAfterDeserialize)
LINTRA_END()
// clang-format on

// Interface methods are metadata only; the bodies exist for the C++ declarations.
void ISerializationCallbackReceiver::OnBeforeSerialize()
{
}

void ISerializationCallbackReceiver::OnAfterDeserialize()
{
}

void LinkSerializationCallbackReceiverClasses()
{
}
} // namespace KestoEngine
