#include "Runtime/Mono/ScriptingObjectServices.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* kScriptingObjectServicesFile = "Runtime/Mono/ScriptingObjectServices.cpp";

void ReportError(const std::string& text, int line)
{
    ReportLogMessage(text.c_str(), 0, kScriptingObjectServicesFile, line, kLogModeError, 0);
}

void DisableBehavioursOf(GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromChecked(gameObject.GetComponentClassIDAtIndex(i), Behaviour::kClassID))
            continue;
        if (auto* behaviour = static_cast<Behaviour*>(gameObject.GetComponentAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

// A native script object without a game object, awakened as made by code; its script
// instance or null.
ScriptingObject MakeScriptableObject(ScriptingClass klass, MonoScript* script, ScriptingObject instance)
{
    MonoBehaviour* behaviour = ConstructEngineObject<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
    if (behaviour == nullptr)
        return nullptr;
    AssignNewInstanceID(behaviour);
    if (script != nullptr)
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()), instance);
    else
        behaviour->SetClassIdentifier(klass, instance);
    ResetAndAwakenNewObject(*behaviour);
    ScriptingObject made = behaviour->GetInstance();
    // Without an instance (the reason is logged) nothing could ever reach the native object.
    if (made == nullptr)
        DeleteObject(behaviour);
    return made;
}

bool IsScriptableObjectBehaviour(Object& object)
{
    if (object.GetClassID() != MonoBehaviour::kClassID)
        return false;
    auto& behaviour = static_cast<MonoBehaviour&>(object);
    return behaviour.GetGameObjectInstanceID() == 0 && behaviour.GetScriptType() != kScriptTypeMonoBehaviour;
}

bool IsFoundByTypeSearch(Object& object)
{
    if (IsHiddenDontSave(object) || object.IsPersistent())
        return false;
    const int32_t classID = object.GetClassID();
    if (classID == GameObject::kClassID)
        return static_cast<GameObject&>(object).IsActiveInHierarchy();
    if (IsDerivedFromChecked(classID, Component::kClassID) && !IsScriptableObjectBehaviour(object))
    {
        GameObject* gameObject = static_cast<Component&>(object).GetGameObject();
        return gameObject != nullptr && gameObject->IsActiveInHierarchy();
    }
    return true;
}
} // namespace

ScriptingMethod FindMethodInHierarchy(ScriptingClass klass, const char* name, int flags)
{
    for (ScriptingClass walk = klass; walk != nullptr; walk = ScriptingClassGetParent(walk))
    {
        ScriptingMethod method = FindScriptingMethod(walk, name, -1, flags);
        if (method != kNullScriptingMethod || (flags & kScriptingMethodNoBaseClasses) != 0)
            return method;
    }
    return kNullScriptingMethod;
}

bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObject argument)
{
    if (methodName == nullptr || !gameObject.IsActiveInHierarchy())
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // The length is read again after every call: a receiver may add or remove components.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = ScriptComponentAt(gameObject, i);
        ScriptingObject instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            continue;
        ScriptingMethod method = FindMethodInHierarchy(behaviour->GetScriptClass(), methodName, 0);
        if (method == kNullScriptingMethod)
            continue;
        received = true;

        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        if (ScriptingMethodGetParamCount(method) == 1)
        {
            ScriptingClass parameter = ScriptingTypeGetClass(ScriptingMethodGetParamType(method, 0));
            if (argument != nullptr && parameter != nullptr && ScriptingClassIsValueType(parameter))
                invocation.AddStruct(reinterpret_cast<char*>(argument) + kScriptingBoxedValueOffset);
            else
                invocation.AddObject(argument);
        }
        // An enumerator result is where a coroutine would start; the behaviour's coroutine
        // support takes it over.
        invocation.InvokeIfArgumentsMatch();
        if (FindObjectByInstanceID(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

void DestroyObjectFromScripting(Object* object, float delaySeconds)
{
    if (!IsPlayMode())
    {
        ReportError("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.",
                    __LINE__);
        return;
    }
    if (object == nullptr)
        return;
    if (delaySeconds <= 0.0f)
    {
        // The scripts get their disable calls now and no further updates.
        const int32_t classID = object->GetClassID();
        if (IsDerivedFromChecked(classID, Behaviour::kClassID))
        {
            static_cast<Behaviour*>(object)->SetEnabled(false);
        }
        else if (classID == GameObject::kClassID)
        {
            auto* gameObject = static_cast<GameObject*>(object);
            DisableBehavioursOf(*gameObject);
            if (Transform* transform = gameObject->GetTransform())
            {
                for (size_t i = 0; i < transform->GetChildCount(); ++i)
                {
                    Transform* child = transform->ChildAt(i);
                    if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
                        DisableBehavioursOf(*childObject);
                }
            }
        }
    }
    DestroyObjectDelayed(object, delaySeconds);
}

void DestroyImmediateFromScripting(Object* object)
{
    if (object != nullptr)
        DestroyObjectChecked(object, false);
}

ScriptingObject CreateScriptableObjectFromType(ScriptingObject type)
{
    ScriptingClass klass = ScriptingClassOfType(type);
    if (klass == nullptr)
        return nullptr;
    // Any other class would come back as a script component without game object, typed as an
    // asset it is not.
    const ScriptingClass assetClass = GetCommonScriptingClasses().scriptableObject;
    if (assetClass != nullptr && !ScriptingClassIsSubclassOf(klass, assetClass))
    {
        ReportError(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 ScriptingClassGetName(klass)),
                    __LINE__);
        return nullptr;
    }
    return MakeScriptableObject(klass, nullptr, nullptr);
}

ScriptingObject CreateScriptableObjectFromName(const char* className)
{
    if (className == nullptr)
        className = "";
    MonoScript* script = FindScriptByClassName(className);
    if (script == nullptr)
    {
        ReportError(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 className),
                    __LINE__);
        return nullptr;
    }
    if (script->GetScriptType() != kScriptTypeScriptableObject)
    {
        ReportError(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 className),
                    __LINE__);
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ReportError(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 className),
                    __LINE__);
        return nullptr;
    }
    return MakeScriptableObject(script->GetClass(), script, nullptr);
}

void ConnectNewScriptableObject(ScriptingObject wrapper)
{
    if (wrapper == nullptr || ScriptingObjectGetInstanceID(wrapper) != 0)
        return;
    ScriptingClass klass = ScriptingObjectGetClass(wrapper);
    const std::string nameSpace = ScriptingClassGetNamespace(klass);
    const std::string text = FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance "
                                          "method instead of new %s.",
                                          nameSpace.c_str(), nameSpace.empty() ? "" : ".",
                                          ScriptingClassGetName(klass), ScriptingClassGetName(klass));
    ReportLogMessage(text.c_str(), 0, kScriptingObjectServicesFile, __LINE__, kLogModeWarning, 0);
    MakeScriptableObject(klass, nullptr, wrapper);
}

ScriptingArray FindObjectsOfType(ScriptingObject type)
{
    ScriptingClass klass = ScriptingClassOfType(type);
    if (klass == nullptr)
    {
        ReportError("FindAllObjectsOfType: Invalid Type", __LINE__);
        return nullptr;
    }
    const int32_t classID = ScriptingClassToClassID(klass);
    if (classID < 0 || classID >= ClassRegistry::kClassCount)
    {
        ReportError(std::string("FindAllObjectsOfType: The type has to be derived from KestoEngine.Object. Type is ") +
                        ScriptingClassGetName(klass) + ".",
                    __LINE__);
        return nullptr;
    }
    DynamicArray<int32_t> instanceIDs(kMemTempAlloc);
    FindObjectIDsOfClass(classID, &instanceIDs, true);

    std::vector<ScriptingObject> found;
    found.reserve(instanceIDs.size());
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object == nullptr || !IsFoundByTypeSearch(*object))
            continue;
        ScriptingObject wrapper = GetOrCreateScriptingWrapper(object);
        if (wrapper != nullptr && IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            found.push_back(wrapper);
    }
    ScriptingArray array = ScriptingArrayNew(klass, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObject(array, static_cast<int>(i), found[i]);
    return array;
}
