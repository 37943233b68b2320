#include "Runtime/Bindings/ObjectBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Player/LevelActivation.h"

#include <cstdint>
#include <string>

namespace
{
ScriptingObject Object_Internal_CloneSingle(ScriptingObject data)
{
    Object& original = *ScriptingObjectToObjectOrThrow(data);
    return GetOrCreateScriptingWrapper(InstantiateObject(original));
}

ScriptingObject Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObject data, const Vector3f* position,
                                                                 const Quaternionf* rotation)
{
    Object& original = *ScriptingObjectToObjectOrThrow(data);
    return GetOrCreateScriptingWrapper(InstantiateObjectAtAndAwake(original, *position, *rotation));
}

void Object_Destroy(ScriptingObject object, float delaySeconds)
{
    // By ID: null, and a wrapper whose object is already gone, find nothing and change nothing.
    const int32_t instanceID = ScriptingObjectToInstanceID(object);
    if (instanceID == 0)
        return;
    DestroyObjectFromScripting(FindObjectByInstanceID(instanceID), delaySeconds);
}

void Object_DestroyImmediate(ScriptingObject object, int32_t /*allowDestroyingAssets*/)
{
    DestroyImmediateFromScripting(ScriptingObjectToObject(object));
}

ScriptingArray Object_FindObjectsOfType(ScriptingObject type)
{
    return FindObjectsOfType(type);
}

ScriptingString Object_get_name(ScriptingObject self)
{
    const std::string name = ScriptingObjectToObjectOrThrow(self)->GetName();
    return ScriptingStringNewWithLength(name.data(), static_cast<int>(name.size()));
}

void Object_set_name(ScriptingObject self, ScriptingString value)
{
    Object& object = *ScriptingObjectToObjectOrThrow(self);
    object.SetName(ScriptingStringToUTF8(value).c_str());
}

void Object_DontDestroyOnLoad(ScriptingObject target)
{
    if (Object* object = ScriptingObjectToObject(target))
        DontDestroyOnLoad(object);
}

int32_t Object_get_hideFlags(ScriptingObject self)
{
    return ScriptingObjectToObjectOrThrow(self)->GetHideFlags();
}

void Object_set_hideFlags(ScriptingObject self, int32_t value)
{
    ScriptingObjectToObjectOrThrow(self)->SetHideFlags(value);
}

ScriptingString Object_ToString(ScriptingObject self)
{
    return ScriptingStringNew(GetObjectDescription(ScriptingObjectToObject(self)).c_str());
}
} // namespace

void RegisterObjectBindings()
{
    RegisterInternalCall("KestoEngine.Object::Internal_CloneSingle", &Object_Internal_CloneSingle);
    RegisterInternalCall("KestoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
                         &Object_INTERNAL_CALL_Internal_InstantiateSingle);
    RegisterInternalCall("KestoEngine.Object::Destroy", &Object_Destroy);
    RegisterInternalCall("KestoEngine.Object::DestroyImmediate", &Object_DestroyImmediate);
    RegisterInternalCall("KestoEngine.Object::FindObjectsOfType", &Object_FindObjectsOfType);
    RegisterInternalCall("KestoEngine.Object::get_name", &Object_get_name);
    RegisterInternalCall("KestoEngine.Object::set_name", &Object_set_name);
    RegisterInternalCall("KestoEngine.Object::DontDestroyOnLoad", &Object_DontDestroyOnLoad);
    RegisterInternalCall("KestoEngine.Object::get_hideFlags", &Object_get_hideFlags);
    RegisterInternalCall("KestoEngine.Object::set_hideFlags", &Object_set_hideFlags);
    RegisterInternalCall("KestoEngine.Object::ToString", &Object_ToString);
}
