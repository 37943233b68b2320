#pragma once

// Scripts that remote calls reach in the network tests; each call they run goes to CallLog().
#include "Kits/Lintra/LintraCorlib.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"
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
} // namespace rpctests
