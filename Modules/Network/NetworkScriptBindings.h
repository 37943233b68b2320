#pragma once

#include "Modules/Network/NetworkViewID.h"

#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include <cstdint>

class MonoBehaviour;
class StatePacker;

// The scripts' side of view state: the script BitStream's calls, which reach the state codec
// the engine binds to the stream for one OnSerializeNetworkView call.
void RegisterNetworkScriptBindings();

// A view ID as scripts see it.
KestoEngine::NetworkViewID ToScriptViewID(const NetworkViewID& id);

// Calls the script's OnSerializeNetworkView with a stream bound to the packer, when its game
// object is active and it has an instance and the method; the call's info carries the
// timestamp in seconds and the sending player (-1.0 and -1 when sending). An exception is
// logged against the script.
void PackScriptState(StatePacker& packer, MonoBehaviour& behaviour, double timestamp, int32_t sender,
                     const NetworkViewID& viewID);
