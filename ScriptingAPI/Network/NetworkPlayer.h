#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <cstdint>

namespace KestoEngine
{
// A player of a network session as the network messages hand it to scripts: its player ID
// (0 the server, clients 1, 2, ... in connection order; -1 and -2 in "OnServerInitialized" say
// the relay failed or is ready). The value a message carries is the ID itself.
struct NetworkPlayer
{
    int32_t m_Index = 0;

    int32_t get_index() const { return m_Index; }
    bool operator==(const NetworkPlayer& other) const { return m_Index == other.m_Index; }
};

// Named by the scripting API's registration so that this file's registration is linked in.
void LinkNetworkPlayerClasses();
} // namespace KestoEngine
