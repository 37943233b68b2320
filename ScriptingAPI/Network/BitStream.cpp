#include "ScriptingAPI/Network/BitStream.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(BitStream, "KestoEngine.dll", "KestoEngine", "BitStream", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_METHOD(get_isReading, lintra::kMethodPublic)
    LINTRA_METHOD(get_isWriting, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(bool&), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(int32_t&), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(float&, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(Vector3&, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(Quaternion&, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(NetworkPlayer&), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Serialize, void (Self::*)(NetworkViewID&), lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkBitStreamClasses()
{
}

namespace
{
template <class Value>
void SerializeThrough(BitStream* self, void (*&cache)(BitStream*, Value*), const char* signature, Value& value)
{
    BindInternalCall(cache, signature)(lintra::NotNull(self), &value);
}

template <class Value>
void SerializeWithDelta(BitStream* self, void (*&cache)(BitStream*, Value*, float), const char* signature,
                        Value& value, float maxDelta)
{
    BindInternalCall(cache, signature)(lintra::NotNull(self), &value, maxDelta);
}
} // namespace

bool BitStream::get_isReading()
{
    static bool (*s_Function)(BitStream*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.BitStream::get_isReading()")(lintra::NotNull(this));
}

bool BitStream::get_isWriting()
{
    static bool (*s_Function)(BitStream*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.BitStream::get_isWriting()")(lintra::NotNull(this));
}

void BitStream::Serialize(bool& value)
{
    static void (*s_Function)(BitStream*, bool*) = nullptr;
    SerializeThrough(this, s_Function, "KestoEngine.BitStream::Serializeb(System.Boolean&)", value);
}

void BitStream::Serialize(int32_t& value)
{
    static void (*s_Function)(BitStream*, int32_t*) = nullptr;
    SerializeThrough(this, s_Function, "KestoEngine.BitStream::Serializei(System.Int32&)", value);
}

void BitStream::Serialize(float& value, float maxDelta)
{
    static void (*s_Function)(BitStream*, float*, float) = nullptr;
    SerializeWithDelta(this, s_Function, "KestoEngine.BitStream::Serializef(System.Single&,System.Single)", value,
                       maxDelta);
}

void BitStream::Serialize(Vector3& value, float maxDelta)
{
    static void (*s_Function)(BitStream*, Vector3*, float) = nullptr;
    SerializeWithDelta(this, s_Function, "KestoEngine.BitStream::INTERNAL_CALL_Serializev(KestoEngine.Vector3&,System.Single)",
                       value, maxDelta);
}

void BitStream::Serialize(Quaternion& value, float maxDelta)
{
    static void (*s_Function)(BitStream*, Quaternion*, float) = nullptr;
    SerializeWithDelta(this, s_Function, "KestoEngine.BitStream::INTERNAL_CALL_Serializeq(KestoEngine.Quaternion&,System.Single)",
                       value, maxDelta);
}

void BitStream::Serialize(NetworkPlayer& value)
{
    static void (*s_Function)(BitStream*, NetworkPlayer*) = nullptr;
    SerializeThrough(this, s_Function, "KestoEngine.BitStream::Serializep(KestoEngine.NetworkPlayer&)", value);
}

void BitStream::Serialize(NetworkViewID& value)
{
    static void (*s_Function)(BitStream*, NetworkViewID*) = nullptr;
    SerializeThrough(this, s_Function, "KestoEngine.BitStream::Serializen(KestoEngine.NetworkViewID&)", value);
}
} // namespace KestoEngine
