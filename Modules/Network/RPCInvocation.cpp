#include "Modules/Network/RPCInvocation.h"

#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkScriptBindings.h"
#include "Modules/Network/NetworkView.h"
#include "Modules/Network/StatePacker.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/StringCompressor.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr uint32_t kMaxStringBytes = 4096;

// ECMA-335 element types of the parameters a call can carry.
constexpr int kTypeBoolean = 0x02;
constexpr int kTypeByte = 0x05;
constexpr int kTypeInt32 = 0x08;
constexpr int kTypeSingle = 0x0c;
constexpr int kTypeString = 0x0e;
constexpr int kTypeValueType = 0x11;
constexpr int kTypeArray = 0x1d;

// Where one decoded value argument lives until the call returns.
using ArgumentStorage = std::array<uint8_t, sizeof(KestoEngine::NetworkMessageInfo)>;

void LogThrough(const NetworkView& view, int32_t instanceID, const std::string& message)
{
    if (const NetworkManager* manager = view.Manager())
        manager->ErrorLog(instanceID, "%s", message.c_str());
    else
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, instanceID);
}

// Bytes per element of an array the wire carries as its memory image; 0: not such an array.
int32_t ArrayElementSize(ScriptingClass element, const CommonScriptingClasses& common)
{
    if (element == nullptr)
        return 0;
    switch (ScriptingTypeGetTypeCode(ScriptingClassGetType(element)))
    {
    case kTypeBoolean:
    case kTypeByte:
        return 1;
    case kTypeInt32:
    case kTypeSingle:
        return 4;
    default:
        break;
    }
    if (element == common.networkPlayer)
        return 4;
    if (element == common.networkViewID || element == common.vector3)
        return 12;
    if (element == common.quaternion)
        return 16;
    return 0;
}

// Reads one string, null when the stream holds none.
ScriptingString ReadString(BitStream& stream, std::vector<char>& text)
{
    text.resize(kMaxStringBytes);
    return StringCompressor::DecodeString(text.data(), kMaxStringBytes, stream) ? ScriptingStringNew(text.data())
                                                                               : nullptr;
}

// An array argument: an int32 count, then the elements; false when the count is negative or
// more than the bits left could hold.
bool ReadArray(StatePacker& packer, ScriptingType type, const CommonScriptingClasses& common, ScriptingArray& array)
{
    BitStream& stream = packer.GetStream();
    ScriptingClass element = ScriptingTypeGetClassOrElementClass(type);
    int32_t count = 0;
    packer.SerializeInt(count);
    if (!packer.IsOk() || count < 0)
        return false;
    const bool strings = element != nullptr && ScriptingTypeGetTypeCode(ScriptingClassGetType(element)) == kTypeString;
    if (strings)
    {
        // Each element costs at least its 16-bit length.
        if (static_cast<uint64_t>(count) * 16 > stream.GetNumberOfUnreadBits())
            return false;
        array = ScriptingArrayNew(element, count);
        std::vector<char> text;
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingString string = ReadString(stream, text);
            if (string == nullptr)
                return false;
            ScriptingArraySetObject(array, i, reinterpret_cast<ScriptingObject>(string));
        }
        return true;
    }
    const int32_t size = ArrayElementSize(element, common);
    if (size == 0 || static_cast<uint64_t>(count) * static_cast<uint64_t>(size) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    array = ScriptingArrayNew(element, count);
    return count == 0 || stream.ReadBytes(ScriptingArrayElementAddress(array, 0, size), static_cast<size_t>(count) * size);
}

// One argument into the invocation; false for a declared type no call can carry.
bool ReadArgument(StatePacker& packer, ScriptingType type, ArgumentStorage& storage, ScriptingInvocation& invocation,
                  const KestoEngine::NetworkMessageInfo& info, const CommonScriptingClasses& common,
                  std::vector<char>& text)
{
    switch (ScriptingTypeGetTypeCode(type))
    {
    case kTypeBoolean: {
        bool value = false;
        packer.SerializeBool(value);
        invocation.AddBoolean(value ? 1 : 0);
        return true;
    }
    case kTypeInt32: {
        int32_t value = 0;
        packer.SerializeInt(value);
        invocation.AddInt(value);
        return true;
    }
    case kTypeSingle: {
        float value = 0.0f;
        packer.SerializeFloat(value, 0.0f);
        invocation.AddFloat(value);
        return true;
    }
    case kTypeString:
        invocation.AddObject(reinterpret_cast<ScriptingObject>(ReadString(packer.GetStream(), text)));
        return true;
    case kTypeArray: {
        ScriptingArray array = nullptr;
        if (!ReadArray(packer, type, common, array))
            return false;
        invocation.AddArray(array);
        return true;
    }
    case kTypeValueType:
        break;
    default:
        return false;
    }
    const ScriptingClass klass = ScriptingTypeGetClass(type);
    storage.fill(0);
    if (klass == nullptr)
        return false;
    if (klass == common.networkPlayer)
    {
        int32_t player = 0;
        packer.SerializeInt(player);
        std::memcpy(storage.data(), &player, sizeof(player));
    }
    else if (klass == common.networkViewID)
    {
        NetworkViewID id;
        packer.SerializeViewID(id);
        const KestoEngine::NetworkViewID scriptID = ToScriptViewID(id);
        std::memcpy(storage.data(), &scriptID, sizeof(scriptID));
    }
    else if (klass == common.vector3)
    {
        Vector3f value;
        packer.SerializeVector3(value, 0.0f);
        std::memcpy(storage.data(), &value, sizeof(value));
    }
    else if (klass == common.quaternion)
    {
        Quaternionf value;
        packer.SerializeQuaternion(value, 0.0f);
        std::memcpy(storage.data(), &value, sizeof(value));
    }
    else if (klass == common.networkMessageInfo)
        std::memcpy(storage.data(), &info, sizeof(info));
    else
        return false;
    invocation.AddStruct(storage.data());
    return true;
}
} // namespace

int FindRPCMethod(Component& component, const char* name, NetworkView& view, ScriptingMethod& method)
{
    method = kNullScriptingMethod;
    if (component.GetClassID() != kMonoBehaviourClassID)
    {
        LogThrough(view, view.GetInstanceID(), "RPC call failed because the observed object is not a script.");
        return -1;
    }
    auto& behaviour = static_cast<MonoBehaviour&>(component);
    if (behaviour.GetInstance() == nullptr)
    {
        LogThrough(view, view.GetInstanceID(),
                   FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.", name));
        return -1;
    }
    const ScriptingMethod found = behaviour.FindMethodByName(name);
    if (found == kNullScriptingMethod)
        return 0;
    const ScriptingClass attribute = GetCommonScriptingClasses().rpc;
    if (attribute == nullptr || !ScriptingMethodHasAttribute(found, attribute))
    {
        LogThrough(view, view.GetInstanceID(),
                   FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. "
                                "You need to add the RPC attribute in front of the function declaration",
                                name, behaviour.GetScriptClassName().c_str()));
        return -1;
    }
    method = found;
    return 1;
}

bool InvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod method, BitStream& parameters, int32_t sender,
                     const NetworkViewID& viewID, double timestamp, NetworkView& view)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    KestoEngine::NetworkMessageInfo info;
    info.m_TimeStamp = timestamp;
    info.m_Sender.m_Index = sender;
    info.m_ViewID = ToScriptViewID(viewID);

    StatePacker packer(parameters, true);
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    const int count = ScriptingMethodGetParamCount(method);
    // Sized once: the invocation keeps pointers into it.
    std::vector<ArgumentStorage> storage(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<char> text;
    bool matched = true;
    for (int i = 0; i < count && matched; ++i)
        matched = ReadArgument(packer, ScriptingMethodGetParamType(method, i), storage[static_cast<size_t>(i)],
                               invocation, info, common, text);
    if (!matched || !packer.IsOk() || !invocation.CheckArguments())
    {
        LogThrough(view, view.GetInstanceID(),
                   FormatString("Failed to invoke arriving RPC method because the parameters didn't match the function "
                                "declaration. '%s' of '%s'.",
                                ScriptingMethodGetName(method), behaviour.GetScriptClassName().c_str()));
        return false;
    }
    ScriptingException exception = nullptr;
    const ScriptingObject result = invocation.Invoke(&exception);
    if (exception != nullptr)
        return false;
    behaviour.StartCoroutineIfEnumerator(method, result);
    return true;
}

void InvokeRPCOnGameObject(GameObject& gameObject, const char* name, BitStream& parameters, int32_t sender,
                           const NetworkViewID& viewID, double timestamp, NetworkView& view)
{
    const uint32_t start = parameters.GetReadOffset();
    bool found = false;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        ScriptingMethod method = kNullScriptingMethod;
        const int answer = FindRPCMethod(*component, name, view, method);
        if (answer == 0)
            continue;
        if (answer < 0)
            return;
        found = true;
        parameters.SetReadOffset(start);
        if (InvokeRPCMethod(static_cast<MonoBehaviour&>(*component), method, parameters, sender, viewID, timestamp,
                            view))
            return;
    }
    if (!found)
        LogThrough(view, view.GetInstanceID(),
                   FormatString("RPC call failed because the function '%s' does not exist in any script attached to'%s'",
                                name, gameObject.GetName().c_str()));
}
