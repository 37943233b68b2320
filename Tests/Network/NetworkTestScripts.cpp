#include "Tests/Network/NetworkTestScripts.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Mono/ScriptingBackend.h"

namespace rpctests
{
using lintra::kClassPublic;
using lintra::kMethodPrivate;

// clang-format off
LINTRA_CLASS(RPCReceiver, "Assembly-CSharp.dll", "", "RPCReceiver", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Hit, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Unmarked, kMethodPrivate)
    LINTRA_METHOD(Throws, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Points, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Greet, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Odd, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
LINTRA_END()
LINTRA_CLASS(RPCSecond, "Assembly-CSharp.dll", "", "RPCSecond", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Hit, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Unmarked, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
    LINTRA_METHOD(Throws, kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
LINTRA_END()
LINTRA_CLASS(StateScript, "Assembly-CSharp.dll", "", "StateScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(count, lintra::kFieldPublic)
    LINTRA_FIELD(level, lintra::kFieldPublic)
    LINTRA_METHOD(OnSerializeNetworkView, kMethodPrivate)
    LINTRA_METHOD(OnNetworkInstantiate, kMethodPrivate)
LINTRA_END()
// clang-format on

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

void RPCReceiver::Hit(int32_t value, KestoEngine::NetworkMessageInfo info)
{
    CallLog().push_back(FormatString("Hit %d %.3f %d", value, info.m_TimeStamp, info.m_Sender.m_Index));
}

void RPCReceiver::Unmarked(int32_t value)
{
    CallLog().push_back(FormatString("Unmarked %d", value));
}

void RPCReceiver::Throws()
{
    CallLog().push_back("Throws first");
    lintra::Raise(lintra::ExceptionKind::Argument, "the first script failed");
}

void RPCReceiver::Points(lintra::ArrayOf<KestoEngine::Vector3>* points)
{
    std::string entry = "Points";
    for (int32_t i = 0; points != nullptr && i < points->Length(); ++i)
        entry += FormatString(" %g,%g,%g", points->Elements()[i].x, points->Elements()[i].y, points->Elements()[i].z);
    CallLog().push_back(entry);
}

void RPCReceiver::Greet(lintra::String* text, bool loud)
{
    CallLog().push_back("Greet " + ScriptingStringToUTF8OrEmpty(text) + (loud ? "!" : ""));
}

void RPCReceiver::Odd(double value)
{
    CallLog().push_back(FormatString("Odd %g", value));
}

void RPCSecond::Hit(int32_t value, KestoEngine::NetworkMessageInfo)
{
    CallLog().push_back(FormatString("Second Hit %d", value));
}

void RPCSecond::Unmarked(int32_t value)
{
    CallLog().push_back(FormatString("Second Unmarked %d", value));
}

void RPCSecond::Throws()
{
    CallLog().push_back("Throws second");
}

void StateScript::OnSerializeNetworkView(KestoEngine::BitStream* stream, KestoEngine::NetworkMessageInfo info)
{
    stream->Serialize(count);
    stream->Serialize(level, 0.5f);
    if (stream->get_isReading())
        CallLog().push_back(FormatString("State %d %g from %d, timestamp set %d", count, level, info.m_Sender.m_Index,
                                         info.m_TimeStamp > 0.0 ? 1 : 0));
}

void StateScript::OnNetworkInstantiate(KestoEngine::NetworkMessageInfo info)
{
    CallLog().push_back(FormatString("Instantiated by %d, timestamp set %d", info.m_Sender.m_Index,
                                     info.m_TimeStamp > 0.0 ? 1 : 0));
}
} // namespace rpctests
