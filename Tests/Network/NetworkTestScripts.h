#pragma once

// Scripts of the network tests: those remote calls reach, and one that packs a view's state.
// Each call they run goes to CallLog().
#include "Kits/Lintra/LintraCorlib.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Network/BitStream.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include <string>
#include <vector>

namespace rpctests
{
std::vector<std::string>& CallLog();

struct RPCReceiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RPCReceiver, KestoEngine::MonoBehaviour)
    // "Hit <value> <timestamp in seconds> <sender>".
    void Hit(int32_t value, KestoEngine::NetworkMessageInfo info);
    void Unmarked(int32_t value);
    void Throws();
    void Points(lintra::ArrayOf<KestoEngine::Vector3>* points);
    void Greet(lintra::String* text, bool loud);
    void Odd(double value);
};

// A second script on the same object, with some of the same calls.
struct RPCSecond : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RPCSecond, KestoEngine::MonoBehaviour)
    void Hit(int32_t value, KestoEngine::NetworkMessageInfo info);
    void Unmarked(int32_t value);
    void Throws();
};

// Observed by a view: a count and a level (maximum delta 0.5) travel; each read is logged as
// "State <count> <level> from <sender>, timestamp set <0|1>". A network clone's copy says so.
struct StateScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StateScript, KestoEngine::MonoBehaviour)
    int32_t count;
    float level;
    void OnSerializeNetworkView(KestoEngine::BitStream* stream, KestoEngine::NetworkMessageInfo info);
    // "Instantiated by <sender>, timestamp set <0|1>".
    void OnNetworkInstantiate(KestoEngine::NetworkMessageInfo info);
};
} // namespace rpctests
