#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// KestoEngine.Object: the managed wrapper of every engine object. Its first field links the
// wrapper to its native object; the native side reads it at fixed offsets (instanceID at 16,
// cachedPtr at 24 of the object), so it must stay the first field. Everything that needs the
// engine (equality, names, cloning, destruction) goes through internal calls: a wrapper may
// outlive its object, so no answer is taken from the wrapper alone except its instance ID.
namespace KestoEngine
{
struct KestoRuntimeReferenceData
{
    int32_t instanceID; // the native object's instance ID; kept after the native object dies
    intptr_t cachedPtr; // the native object, or 0 once it is destroyed or not yet connected
};

// Bits of an engine object's hide flags.
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = 13,
};

struct Object : lintra::Object
{
    LINTRA_OBJECT(Object, lintra::Object)
    KestoRuntimeReferenceData m_KestoRuntimeReferenceData;

    void ctor();
    int32_t GetInstanceID();
    int32_t GetHashCode() override;
    // Equal to `o` as far as the engine is concerned; an argument that is no engine object
    // counts as null.
    bool Equals(lintra::Object* o) override;
    // The engine's description of the object ("null" once it is gone).
    lintra::String* ToString() override;

    lintra::String* get_name();
    void set_name(lintra::String* value);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags value);

    static bool CompareBaseObjectsInternal(Object* lhs, Object* rhs);
    static bool CompareBaseObjects(Object* lhs, Object* rhs);
    static bool op_Equality(Object* x, Object* y);
    static bool op_Inequality(Object* x, Object* y);
    // Whether the object exists.
    static bool op_Implicit(Object* exists);

    // Raises System.ArgumentException with `message` for a null reference. A destroyed
    // object's wrapper passes: the engine decides about it.
    static void CheckNullArgument(lintra::Object* arg, const char* message);
    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
    static Object* Internal_CloneSingle(Object* data);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 pos, Quaternion rot);
    static Object* INTERNAL_CALL_Internal_InstantiateSingle(Object* data, Vector3& pos, Quaternion& rot);

    static void Destroy(Object* obj, float t);
    static void Destroy(Object* obj);
    static void DestroyImmediate(Object* obj, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* obj);
    static lintra::ArrayOf<Object*>* FindObjectsOfType(lintra::Type* type);
    // Element 0 of FindObjectsOfType, or null when nothing matches.
    static Object* FindObjectOfType(lintra::Type* type);
    static void DontDestroyOnLoad(Object* target);
};

// Offsets of the reference data in a wrapper object (the 16-byte header first).
constexpr size_t kObjectInstanceIDOffset = 16;
constexpr size_t kObjectCachedPtrOffset = 24;

// Named by RegisterScriptingAPI so that this file's registrations are linked in.
void LinkObjectClasses();
} // namespace KestoEngine
