#include "Modules/Network/NetworkScriptBindings.h"

#include "Modules/Network/StatePacker.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Network/BitStream.h"

#include <type_traits>

namespace
{
using ScriptStream = KestoEngine::BitStream;

StatePacker* PackerOf(ScriptStream* self)
{
    return self != nullptr ? reinterpret_cast<StatePacker*>(self->m_Ptr) : nullptr;
}

bool BitStream_get_isReading(ScriptStream* self)
{
    const StatePacker* packer = PackerOf(self);
    return packer != nullptr && packer->IsReading();
}

bool BitStream_get_isWriting(ScriptStream* self)
{
    const StatePacker* packer = PackerOf(self);
    return packer != nullptr && !packer->IsReading();
}

void BitStream_Serializeb(ScriptStream* self, bool* value)
{
    if (StatePacker* packer = PackerOf(self))
        packer->SerializeBool(*value);
}

void BitStream_Serializei(ScriptStream* self, int32_t* value)
{
    if (StatePacker* packer = PackerOf(self))
        packer->SerializeInt(*value);
}

void BitStream_Serializef(ScriptStream* self, float* value, float maxDelta)
{
    if (StatePacker* packer = PackerOf(self))
        packer->SerializeFloat(*value, maxDelta);
}

void BitStream_Serializev(ScriptStream* self, KestoEngine::Vector3* value, float maxDelta)
{
    StatePacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    Vector3f vector(value->x, value->y, value->z);
    packer->SerializeVector3(vector, maxDelta);
    *value = KestoEngine::Vector3(vector.x, vector.y, vector.z);
}

void BitStream_Serializeq(ScriptStream* self, KestoEngine::Quaternion* value, float maxDelta)
{
    StatePacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    Quaternionf rotation(value->x, value->y, value->z, value->w);
    packer->SerializeQuaternion(rotation, maxDelta);
    value->x = rotation.x;
    value->y = rotation.y;
    value->z = rotation.z;
    value->w = rotation.w;
}

void BitStream_Serializep(ScriptStream* self, KestoEngine::NetworkPlayer* value)
{
    if (StatePacker* packer = PackerOf(self))
        packer->SerializeInt(value->m_Index);
}

void BitStream_Serializen(ScriptStream* self, KestoEngine::NetworkViewID* value)
{
    StatePacker* packer = PackerOf(self);
    if (packer == nullptr)
        return;
    NetworkViewID id{static_cast<uint32_t>(value->a), static_cast<uint32_t>(value->b), static_cast<uint32_t>(value->c)};
    packer->SerializeViewID(id);
    *value = ToScriptViewID(id);
}

template <class Function>
void RegisterNetworkCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}
} // namespace

KestoEngine::NetworkViewID ToScriptViewID(const NetworkViewID& id)
{
    return {static_cast<int32_t>(id.levelPrefix), static_cast<int32_t>(id.m_ID), static_cast<int32_t>(id.m_Type)};
}

void RegisterNetworkScriptBindings()
{
    RegisterNetworkCall("KestoEngine.BitStream::get_isReading", &BitStream_get_isReading);
    RegisterNetworkCall("KestoEngine.BitStream::get_isWriting", &BitStream_get_isWriting);
    RegisterNetworkCall("KestoEngine.BitStream::Serializeb", &BitStream_Serializeb);
    RegisterNetworkCall("KestoEngine.BitStream::Serializei", &BitStream_Serializei);
    RegisterNetworkCall("KestoEngine.BitStream::Serializef", &BitStream_Serializef);
    RegisterNetworkCall("KestoEngine.BitStream::INTERNAL_CALL_Serializev", &BitStream_Serializev);
    RegisterNetworkCall("KestoEngine.BitStream::INTERNAL_CALL_Serializeq", &BitStream_Serializeq);
    RegisterNetworkCall("KestoEngine.BitStream::Serializep", &BitStream_Serializep);
    RegisterNetworkCall("KestoEngine.BitStream::Serializen", &BitStream_Serializen);
}

void PackScriptState(StatePacker& packer, MonoBehaviour& behaviour, double timestamp, int32_t sender,
                     const NetworkViewID& viewID)
{
    const GameObject* gameObject = behaviour.GetGameObject();
    const MonoScriptCache* cache = behaviour.GetScriptCache();
    const ScriptingClass streamClass = GetCommonScriptingClasses().bitStream;
    if (gameObject == nullptr || !gameObject->IsActive() || behaviour.GetInstance() == nullptr || cache == nullptr ||
        streamClass == nullptr)
        return;
    const ScriptingMethod method = cache->GetMethod(kSlotSerializeNetView);
    if (method == kNullScriptingMethod)
        return;
    // Made without its constructor: the stream is only the binding's carrier.
    auto* stream = reinterpret_cast<ScriptStream*>(ScriptingObjectNew(streamClass));
    if (stream == nullptr)
        return;
    stream->m_Ptr = reinterpret_cast<intptr_t>(&packer);
    KestoEngine::NetworkMessageInfo info;
    info.m_TimeStamp = timestamp;
    info.m_Sender.m_Index = sender;
    info.m_ViewID = ToScriptViewID(viewID);
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    invocation.AddObject(stream);
    // The cache takes the method with the stream alone too.
    if (ScriptingMethodGetParamCount(method) == 2)
        invocation.AddStruct(&info);
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
    // A stream the script kept does nothing once the call is over.
    stream->m_Ptr = 0;
}
