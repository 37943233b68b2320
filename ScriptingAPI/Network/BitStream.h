#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include <cstdint>

namespace KestoEngine
{
// The stream a script's OnSerializeNetworkView packs its state into or reads it from. The
// engine makes one per call, bound (m_Ptr) to the network view's state codec for the length of
// the call: one set of Serialize calls writes on the sender and reads on the receiver, floats
// and vectors going out only when they moved by more than their maximum delta. Outside the call
// the stream is unbound and does nothing.
struct BitStream : lintra::Object
{
    LINTRA_OBJECT(BitStream, lintra::Object)
    intptr_t m_Ptr;

    bool get_isReading();
    bool get_isWriting();
    void Serialize(bool& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3& value, float maxDelta);
    void Serialize(Quaternion& value, float maxDelta);
    void Serialize(NetworkPlayer& value);
    void Serialize(NetworkViewID& value);
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkBitStreamClasses();
} // namespace KestoEngine
