#pragma once

#include "Modules/Network/NetworkViewID.h"

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

class BitStream;
class Component;
class GameObject;
class MonoBehaviour;
class NetworkView;

// Running an arriving remote call: the scripts of the view's game object are searched in
// component order for a method of the call's name, which must carry the "RPC" attribute, and
// its arguments are read from the parameter block by the method's declared parameter types.
// Errors are logged through the view's manager against the view.

// The stream stands just past the block's header. The call runs on the first script whose
// method runs without an exception.
void InvokeRPCOnGameObject(GameObject& gameObject, const char* name, BitStream& parameters, int32_t sender,
                           const NetworkViewID& viewID, double timestamp, NetworkView& view);
// 1 found (into `method`), 0 not in this script, -1 an error that ends the search.
int FindRPCMethod(Component& behaviour, const char* name, NetworkView& view, ScriptingMethod& method);
// True when the method ran without an exception.
bool InvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod method, BitStream& parameters, int32_t sender,
                     const NetworkViewID& viewID, double timestamp, NetworkView& view);
