#pragma once
// Translated classes for the script-field serialization tests: a script with a field of every
// kind the selection accepts, nested serializable classes and structs, refused fields, classes
// that nest into each other past the depth limit, and stand-ins for engine classes that the
// managed API does not declare yet (namespace KestoEngine, in the script image).
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraObject.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/LayerMask.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Tests/Mono/ScriptObjectsTestClasses.h"

#include <cstdint>

namespace scriptfields
{
using lintra::ArrayOf;
using lintra::List;
using lintra::String;
// References are declared with engine base classes, so that the tests hold whatever wrapper
// class the engine gives transforms and game objects.
using Transform = KestoEngine::Component;
using GameObject = KestoEngine::Object;

enum class ByteMode : uint8_t
{
    Off = 0,
    On = 1,
    High = 200,
};
enum class IntMode : int32_t
{
    Low = -5,
    Mid = 7,
};
enum class LongMode : int64_t
{
    First = 0,
    Far = 1LL << 40,
};

using KestoEngine::ISerializationCallbackReceiver;

// Stand-in of the managed RectOffset; its "native" value is kept inline, so that the test
// owns no native memory that a finalizer would have to free.
struct RectOffset : lintra::Object
{
    LINTRA_OBJECT(RectOffset, lintra::Object)
    int32_t m_Values[4];
    int32_t m_Count;
    void ctor();
};

// Counts its callbacks and records their order in a shared log.
struct Inner : lintra::Object
{
    LINTRA_OBJECT(Inner, lintra::Object)
    int32_t number;
    String* label;
    Transform* target;
    // Of the declaring class itself: never serialized (the type-tree test shows it absent).
    Inner* next;
    int32_t beforeCalls;
    int32_t afterCalls;
    // Sequence number of the last OnAfterDeserialize in the shared log.
    int32_t afterOrder;
    void ctor();
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

struct Pair
{
    float weight;
    int32_t count;
    uint8_t tag;
};

struct Everything : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Everything, KestoEngine::MonoBehaviour)
    bool flag;
    int8_t smallSigned;
    uint8_t smallByte;
    int32_t number;
    float single;
    double precise;
    String* text;
    KestoEngine::Vector3 position;
    KestoEngine::Vector2 offset;
    KestoEngine::Vector4 tangent;
    KestoEngine::Rect area;
    KestoEngine::Quaternion rotation;
    KestoEngine::Matrix4x4 matrix;
    KestoEngine::Bounds box;
    KestoEngine::Color tint;
    KestoEngine::Color32 tint32;
    KestoEngine::LayerMask mask;
    IntMode intMode;
    ByteMode byteMode;
    Transform* target;
    GameObject* owner;
    Inner* inner;
    Pair pair;
    RectOffset* padding;
    ArrayOf<int32_t>* numbers;
    ArrayOf<uint8_t>* bytes;
    ArrayOf<bool>* flags;
    ArrayOf<String*>* names;
    ArrayOf<KestoEngine::Vector3>* points;
    ArrayOf<KestoEngine::Matrix4x4>* matrices;
    ArrayOf<Transform*>* targets;
    ArrayOf<Inner*>* inners;
    ArrayOf<Pair>* pairs;
    ArrayOf<IntMode>* modes;
    ArrayOf<double>* doubles;
    List<int16_t>* shorts;
    List<char16_t>* chars;
    List<uint16_t>* ushorts;
    List<uint32_t>* uints;
    List<int64_t>* longs;
    List<uint64_t>* ulongs;
    List<String*>* nameList;
    List<Inner*>* innerList;
    List<float>* floatList;
    int32_t hiddenSerialized;
    int32_t beforeCalls;
    int32_t afterCalls;
    int32_t afterOrder;
    void OnBeforeSerialize();
    void OnAfterDeserialize();
};

// Fields the selection refuses, or that have no kind: none of them is ever transferred.
struct Refused : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Refused, KestoEngine::MonoBehaviour)
    static int32_t s_Static;
    int32_t readOnly;
    int32_t notSerialized;
    int32_t privateField;
    int16_t shortField;
    char16_t charField;
    uint16_t ushortField;
    uint32_t uintField;
    int64_t longField;
    uint64_t ulongField;
    ArrayOf<int16_t>* shortArray;
    ArrayOf<int64_t>* longArray;
    LongMode longMode;
    lintra::Object* anything;
    ArrayOf<ArrayOf<int32_t>*>* jagged;
    List<List<int32_t>*>* nestedLists;
    int32_t kept;
};

// Two serializable classes that contain each other.
struct Ping;
struct Pong : lintra::Object
{
    LINTRA_OBJECT(Pong, lintra::Object)
    int32_t value;
    Ping* ping;
    KestoEngine::Vector3 where;
};
struct Ping : lintra::Object
{
    LINTRA_OBJECT(Ping, lintra::Object)
    int32_t value;
    Pong* pong;
    ArrayOf<int32_t>* list;
};
struct Cycle : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Cycle, KestoEngine::MonoBehaviour)
    Ping* root;
};

// Base fields come before derived ones; a private field of a class marked
// SerializePrivateVariables is serialized only in that class.
struct BaseScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BaseScript, KestoEngine::MonoBehaviour)
    int32_t baseValue;
    int32_t basePrivate;
};
struct DerivedScript : BaseScript
{
    LINTRA_OBJECT(DerivedScript, BaseScript)
    int32_t derivedValue;
    int32_t derivedPrivate;
};

// The benchmark's script: 20 fields of numbers, structs, arrays and a nested value.
struct Twenty : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Twenty, KestoEngine::MonoBehaviour)
    int32_t a0;
    int32_t a1;
    float f0;
    float f1;
    double d0;
    bool b0;
    uint8_t u0;
    KestoEngine::Vector3 v0;
    KestoEngine::Vector3 v1;
    KestoEngine::Quaternion q0;
    KestoEngine::Color c0;
    KestoEngine::Rect r0;
    KestoEngine::Bounds bo;
    IntMode mode;
    Pair pair;
    ArrayOf<int32_t>* ints;
    ArrayOf<float>* floats;
    ArrayOf<KestoEngine::Vector3>* points;
    List<int32_t>* intList;
    ArrayOf<Pair>* pairs;
};

// An engine class whose name is longer than 128 bytes, and a script referring to it.
struct LongNamedAsset : KestoEngine::Object
{
    LINTRA_OBJECT(LongNamedAsset, KestoEngine::Object)
};
struct LongReferrer : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(LongReferrer, KestoEngine::MonoBehaviour)
    LongNamedAsset* asset;
};
extern const char* const kLongClassName;

// A shared counter the callbacks stamp their order with.
int32_t NextCallbackOrder();
void ResetCallbackOrder();
// The RectOffset seam's handlers, registered by the tests that use them.
void RegisterRectOffsetHandlers();
void UnregisterRectOffsetHandlers();
int32_t* RectOffsetValues(RectOffset* offset);
// The test's own RectOffset class (the engine has one of the same name).
ScriptingClass FakeRectOffsetClass();
} // namespace scriptfields
