#include "Tests/Mono/ScriptFieldTestClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"

#include <cstring>

using namespace lintra;

namespace scriptfields
{
namespace
{
int32_t s_CallbackOrder = 0;
} // namespace

int32_t Refused::s_Static = 0;

int32_t NextCallbackOrder()
{
    return ++s_CallbackOrder;
}
void ResetCallbackOrder()
{
    s_CallbackOrder = 0;
}

void RectOffset::ctor()
{
    for (int32_t i = 0; i < 4; ++i)
        m_Values[i] = i + 1;
}

int32_t* RectOffsetValues(RectOffset* offset)
{
    return offset->m_Values;
}

void Inner::ctor()
{
    number = 11;
}
void Inner::OnBeforeSerialize()
{
    ++beforeCalls;
}
void Inner::OnAfterDeserialize()
{
    ++afterCalls;
    afterOrder = NextCallbackOrder();
}

void Everything::OnBeforeSerialize()
{
    ++beforeCalls;
}
void Everything::OnAfterDeserialize()
{
    ++afterCalls;
    afterOrder = NextCallbackOrder();
}

namespace
{
void* CreateOffsets()
{
    return new int32_t[4]{};
}
void DestroyOffsets(void* value)
{
    delete[] static_cast<int32_t*>(value);
}
void CopyFromManaged(ScriptingObject object, void* value)
{
    std::memcpy(value, RectOffsetValues(static_cast<RectOffset*>(object)), 16);
}
void CopyToManaged(const void* value, ScriptingObject object)
{
    std::memcpy(RectOffsetValues(static_cast<RectOffset*>(object)), value, 16);
}
void ReadOffsets(void* value, BinaryReadTransfer& transfer)
{
    for (int i = 0; i < 4; ++i)
        transfer.GetCache().ReadValue(static_cast<int32_t*>(value)[i]);
}
void WriteOffsets(void* value, BinaryWriteTransfer& transfer)
{
    for (int i = 0; i < 4; ++i)
        transfer.GetCache().WriteValue(static_cast<int32_t*>(value)[i]);
}
void DescribeOffsets(TypeTreeBuilder& builder)
{
    for (const char* name : {"m_Left", "m_Right", "m_Top", "m_Bottom"})
    {
        int32_t value = 0;
        builder.Transfer(value, name);
    }
}
const ScriptEngineValueHandlers s_RectOffsetHandlers = {
    "RectOffset", 16,      &CreateOffsets, &DestroyOffsets, &CopyFromManaged, &CopyToManaged,
    &ReadOffsets, &WriteOffsets, &DescribeOffsets, nullptr, nullptr,
};
} // namespace

ScriptingClass FakeRectOffsetClass()
{
    return ScriptingClassFromName(ScriptingImageOpen("Assembly-CSharp.dll"), "KestoEngine", "RectOffset");
}

// The engine has a RectOffset class of its own: the script manager's table names the fake as
// the engine's offset class, so fields of the fake take its handlers (or, without them, are
// reported as the engine's offsets are).
void RegisterRectOffsetHandlers()
{
    SetScriptEngineValueHandlers(ScriptFieldKind::RectOffset, &s_RectOffsetHandlers);
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        manager->GetCommonClasses().rectOffset = FakeRectOffsetClass();
}
void UnregisterRectOffsetHandlers()
{
    SetScriptEngineValueHandlers(ScriptFieldKind::RectOffset, nullptr);
}

static const ClassDefinition& s_ByteMode =
    DefineValueType<ByteMode>("Assembly-CSharp.dll", "Fields", "ByteMode", kClassPublic, nullptr, EnumBaseClass());
static const ClassDefinition& s_IntMode =
    DefineValueType<IntMode>("Assembly-CSharp.dll", "Fields", "IntMode", kClassPublic, nullptr, EnumBaseClass());
static const ClassDefinition& s_LongMode =
    DefineValueType<LongMode>("Assembly-CSharp.dll", "Fields", "LongMode", kClassPublic, nullptr, EnumBaseClass());

LINTRA_CLASS(RectOffset, "Assembly-CSharp.dll", "KestoEngine", "RectOffset", lintra::Object, kClassPublic)
    LINTRA_FIELD(m_Count, kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Inner, "Assembly-CSharp.dll", "Fields", "Inner", lintra::Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(number, kFieldPublic)
    LINTRA_FIELD(label, kFieldPublic)
    LINTRA_FIELD(target, kFieldPublic)
    LINTRA_FIELD(next, kFieldPublic)
    LINTRA_FIELD(beforeCalls, kFieldPublic | kFieldNotSerialized)
    LINTRA_FIELD(afterCalls, kFieldPublic | kFieldNotSerialized)
    LINTRA_FIELD(afterOrder, kFieldPrivate)
    LINTRA_IMPLEMENTS(ISerializationCallbackReceiver)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(OnBeforeSerialize, kMethodPublic)
    LINTRA_METHOD(OnAfterDeserialize, kMethodPublic)
LINTRA_END()

LINTRA_STRUCT(Pair, "Assembly-CSharp.dll", "Fields", "Pair", kClassPublic | kClassSerializable)
    LINTRA_FIELD(weight, kFieldPublic)
    LINTRA_FIELD(count, kFieldPublic)
    LINTRA_FIELD(tag, kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_CLASS(Everything, "Assembly-CSharp.dll", "Fields", "Everything", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(flag, kFieldPublic)
    LINTRA_FIELD(smallSigned, kFieldPublic)
    LINTRA_FIELD(smallByte, kFieldPublic)
    LINTRA_FIELD(number, kFieldPublic)
    LINTRA_FIELD(single, kFieldPublic)
    LINTRA_FIELD(precise, kFieldPublic)
    LINTRA_FIELD(text, kFieldPublic)
    LINTRA_FIELD(position, kFieldPublic)
    LINTRA_FIELD(offset, kFieldPublic)
    LINTRA_FIELD(tangent, kFieldPublic)
    LINTRA_FIELD(area, kFieldPublic)
    LINTRA_FIELD(rotation, kFieldPublic)
    LINTRA_FIELD(matrix, kFieldPublic)
    LINTRA_FIELD(box, kFieldPublic)
    LINTRA_FIELD(tint, kFieldPublic)
    LINTRA_FIELD(tint32, kFieldPublic)
    LINTRA_FIELD(mask, kFieldPublic)
    LINTRA_FIELD(intMode, kFieldPublic)
    LINTRA_FIELD(byteMode, kFieldPublic)
    LINTRA_FIELD(target, kFieldPublic)
    LINTRA_FIELD(owner, kFieldPublic)
    LINTRA_FIELD(inner, kFieldPublic)
    LINTRA_FIELD(pair, kFieldPublic)
    LINTRA_FIELD(padding, kFieldPublic)
    LINTRA_FIELD(numbers, kFieldPublic)
    LINTRA_FIELD(bytes, kFieldPublic)
    LINTRA_FIELD(flags, kFieldPublic)
    LINTRA_FIELD(names, kFieldPublic)
    LINTRA_FIELD(points, kFieldPublic)
    LINTRA_FIELD(matrices, kFieldPublic)
    LINTRA_FIELD(targets, kFieldPublic)
    LINTRA_FIELD(inners, kFieldPublic)
    LINTRA_FIELD(pairs, kFieldPublic)
    LINTRA_FIELD(modes, kFieldPublic)
    LINTRA_FIELD(doubles, kFieldPublic)
    LINTRA_FIELD(shorts, kFieldPublic)
    LINTRA_FIELD(chars, kFieldPublic)
    LINTRA_FIELD(ushorts, kFieldPublic)
    LINTRA_FIELD(uints, kFieldPublic)
    LINTRA_FIELD(longs, kFieldPublic)
    LINTRA_FIELD(ulongs, kFieldPublic)
    LINTRA_FIELD(nameList, kFieldPublic)
    LINTRA_FIELD(innerList, kFieldPublic)
    LINTRA_FIELD(floatList, kFieldPublic)
    LINTRA_FIELD(hiddenSerialized, kFieldPrivate) LINTRA_ATTR(KestoEngine::SerializeField)
    LINTRA_FIELD(beforeCalls, kFieldPrivate)
    LINTRA_FIELD(afterCalls, kFieldPrivate)
    LINTRA_FIELD(afterOrder, kFieldPrivate)
    LINTRA_IMPLEMENTS(ISerializationCallbackReceiver)
    LINTRA_METHOD(OnBeforeSerialize, kMethodPublic)
    LINTRA_METHOD(OnAfterDeserialize, kMethodPublic)
LINTRA_END()

LINTRA_CLASS(Refused, "Assembly-CSharp.dll", "Fields", "Refused", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_STATIC_FIELD(s_Static, kFieldPublic)
    LINTRA_FIELD(readOnly, kFieldPublic | kFieldInitOnly)
    LINTRA_FIELD(notSerialized, kFieldPublic | kFieldNotSerialized)
    LINTRA_FIELD(privateField, kFieldPrivate)
    LINTRA_FIELD(shortField, kFieldPublic)
    LINTRA_FIELD(charField, kFieldPublic)
    LINTRA_FIELD(ushortField, kFieldPublic)
    LINTRA_FIELD(uintField, kFieldPublic)
    LINTRA_FIELD(longField, kFieldPublic)
    LINTRA_FIELD(ulongField, kFieldPublic)
    LINTRA_FIELD(shortArray, kFieldPublic)
    LINTRA_FIELD(longArray, kFieldPublic)
    LINTRA_FIELD(longMode, kFieldPublic)
    LINTRA_FIELD(anything, kFieldPublic)
    LINTRA_FIELD(jagged, kFieldPublic)
    LINTRA_FIELD(nestedLists, kFieldPublic)
    LINTRA_FIELD(kept, kFieldPublic)
LINTRA_END()

LINTRA_CLASS(Pong, "Assembly-CSharp.dll", "Fields", "Pong", lintra::Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(value, kFieldPublic)
    LINTRA_FIELD(ping, kFieldPublic)
    LINTRA_FIELD(where, kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Ping, "Assembly-CSharp.dll", "Fields", "Ping", lintra::Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(value, kFieldPublic)
    LINTRA_FIELD(pong, kFieldPublic)
    LINTRA_FIELD(list, kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Cycle, "Assembly-CSharp.dll", "Fields", "Cycle", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(root, kFieldPublic)
LINTRA_END()

LINTRA_CLASS(BaseScript, "Assembly-CSharp.dll", "Fields", "BaseScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_ATTR(KestoEngine::SerializePrivateVariables)
    LINTRA_FIELD(baseValue, kFieldPublic)
    LINTRA_FIELD(basePrivate, kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(DerivedScript, "Assembly-CSharp.dll", "Fields", "DerivedScript", BaseScript, kClassPublic)
    LINTRA_FIELD(derivedValue, kFieldPublic)
    LINTRA_FIELD(derivedPrivate, kFieldPrivate)
LINTRA_END()

LINTRA_CLASS(Twenty, "Assembly-CSharp.dll", "Fields", "Twenty", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(a0, kFieldPublic)
    LINTRA_FIELD(a1, kFieldPublic)
    LINTRA_FIELD(f0, kFieldPublic)
    LINTRA_FIELD(f1, kFieldPublic)
    LINTRA_FIELD(d0, kFieldPublic)
    LINTRA_FIELD(b0, kFieldPublic)
    LINTRA_FIELD(u0, kFieldPublic)
    LINTRA_FIELD(v0, kFieldPublic)
    LINTRA_FIELD(v1, kFieldPublic)
    LINTRA_FIELD(q0, kFieldPublic)
    LINTRA_FIELD(c0, kFieldPublic)
    LINTRA_FIELD(r0, kFieldPublic)
    LINTRA_FIELD(bo, kFieldPublic)
    LINTRA_FIELD(mode, kFieldPublic)
    LINTRA_FIELD(pair, kFieldPublic)
    LINTRA_FIELD(ints, kFieldPublic)
    LINTRA_FIELD(floats, kFieldPublic)
    LINTRA_FIELD(points, kFieldPublic)
    LINTRA_FIELD(intList, kFieldPublic)
    LINTRA_FIELD(pairs, kFieldPublic)
LINTRA_END()
const char* const kLongClassName =
    "AnAssetClassWhoseNameIsFarLongerThanAnyFixedBufferOfOneHundredAndTwentyEightBytesCouldHold"
    "SoThatItsReferenceTypeNameMustBeBuiltInFull";
LINTRA_CLASS(LongNamedAsset, "Assembly-CSharp.dll", "Fields", kLongClassName, KestoEngine::Object, kClassPublic)
LINTRA_END()
LINTRA_CLASS(LongReferrer, "Assembly-CSharp.dll", "Fields", "LongReferrer", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(asset, kFieldPublic)
LINTRA_END()
} // namespace scriptfields
