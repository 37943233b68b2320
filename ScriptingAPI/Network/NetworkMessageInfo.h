#pragma once

#include "Kits/ClassLibrary/System/Attribute.h"
#include "ScriptingAPI/Network/NetworkPlayer.h"

#include <cstdint>

// What a remote call hands to scripts besides its arguments. The engine fills these from the
// wire; scripts only read them.
namespace KestoEngine
{
// A network view's ID as scripts see it, laid out as an array of them is copied from the wire:
// level prefix, ID, type.
struct NetworkViewID
{
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;

    int32_t get_id() const { return b; }
    bool get_isScene() const { return c == 1; }
    bool operator==(const NetworkViewID& other) const = default;
};

// The call's circumstances: the sender's timestamp in seconds, the sending player (-1 when it
// has no player record) and the view the call was aimed at.
struct NetworkMessageInfo
{
    double m_TimeStamp = 0.0;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    double get_timestamp() const { return m_TimeStamp; }
    NetworkPlayer get_sender() const { return m_Sender; }
    NetworkViewID get_networkView() const { return m_ViewID; }
};

// Marks a script method that a remote call may run; one without it is never run from the wire.
struct RPC : System::Attribute
{
    LINTRA_OBJECT(RPC, System::Attribute)
    void ctor();
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkNetworkMessageInfoClasses();
} // namespace KestoEngine
