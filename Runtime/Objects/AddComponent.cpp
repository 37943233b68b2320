#include "Runtime/Objects/AddComponent.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kRectTransformClassID = 224;
constexpr int32_t kGeneratedPrefabHideFlag = 8;
constexpr const char kEngineNamespace[] = "KestoEngine";
constexpr const char kEngineNamespacePrefix[] = "KestoEngine.";
constexpr size_t kEngineNamespacePrefixLength = sizeof(kEngineNamespacePrefix) - 1;

bool Refuse(std::string* error, std::string message)
{
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

const char* ClassName(int32_t classID)
{
    return ClassRegistry::GetClassName(classID);
}

bool IsComponentClass(int32_t classID)
{
    return ClassRegistry::IsRegistered(classID) && IsDerivedFromChecked(classID, kComponentClassID);
}

bool HasComponentDerivedFrom(GameObject& gameObject, int32_t classID)
{
    return gameObject.CountComponentsDerivedFrom(classID) > 0;
}

bool PendingDerivesFrom(const ComponentRequestList& pending, int32_t classID)
{
    for (const ComponentRequest& entry : pending)
    {
        if (IsDerivedFromChecked(entry.classID, classID))
            return true;
    }
    return false;
}

// The message for a script asset whose compiled class cannot become a component.
std::string ScriptStatusMessage(MonoScript& script, int32_t status)
{
    const std::string name = ScriptAssetObject(script).GetName();
    if (status == kScriptStatusFileNameMismatch)
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the class "
                            "defined in the script!",
                            name.c_str());
    if (MonoScriptIsEditorScript(&script))
        return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                            "to be outside the 'Editor' folder.",
                            name.c_str());
    switch (status)
    {
    case kScriptStatusInterface:
        return FormatString("Can't add script behaviour %s. The script can't be an interface!", name.c_str());
    case kScriptStatusAbstract:
        return FormatString("Can't add script behaviour %s. The script class can't be abstract!", name.c_str());
    case kScriptStatusNoClass:
        return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the script "
                            "has finished and try again.",
                            name.c_str());
    case kScriptStatusGeneric:
        return FormatString("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name.c_str());
    default:
        return FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!",
                            name.c_str());
    }
}

// Whether an accepted entry already provides the required managed class.
bool PendingSatisfiesScriptingClass(const ComponentRequestList& pending, ScriptingClassPtr required)
{
    for (const ComponentRequest& entry : pending)
    {
        ScriptingClassPtr klass =
            entry.scriptClass != nullptr ? entry.scriptClass : MonoManagerClassIDToScriptingClass(entry.classID);
        if (ManagedClassIsSubclassOf(klass, required))
            return true;
    }
    return false;
}

bool GameObjectSatisfiesScriptingClass(GameObject& gameObject, ScriptingClassPtr required)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component != nullptr && ComponentMatchesScriptingClass(*component, required))
            return true;
    }
    return false;
}

bool CheckScriptComponent(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentRequestList& componentsToAdd,
                          ComponentRequestList& pendingComponents, std::string* error)
{
    MonoScript* script = MonoManagerFindScriptForClass(scriptClass);
    if (script != nullptr)
    {
        const int32_t status = MonoScriptGetStatus(script);
        if (status != kScriptStatusAddable)
            return Refuse(error, ScriptStatusMessage(*script, status));
    }

    ScriptingClassPtr disallowing = nullptr;
    ScriptingClassPtr existing = nullptr;
    if (!CheckDisallowMultipleComponent(gameObject, scriptClass, disallowing, existing))
    {
        const std::string name =
            script != nullptr ? MonoScriptGetScriptClassName(script) : std::string(ManagedClassGetName(scriptClass));
        const char* gameObjectName = gameObject.GetNameText();
        if (existing == disallowing)
            return Refuse(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                              name.c_str(), gameObjectName, ManagedClassGetName(existing)));
        return Refuse(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game "
                                          "object!\nA GameObject can only contain one '%s' component",
                                          name.c_str(), gameObjectName, ManagedClassGetName(existing),
                                          ManagedClassGetName(disallowing)));
    }

    std::vector<ScriptingObjectPtr> requiredTypes;
    AttributeHelperGetRequiredComponents(ManagedClassGetTypeObject(scriptClass), requiredTypes);
    for (ScriptingObjectPtr typeObject : requiredTypes)
    {
        ScriptingClassPtr required = ManagedClassFromTypeObject(typeObject);
        if (required == nullptr || PendingSatisfiesScriptingClass(pendingComponents, required) ||
            GameObjectSatisfiesScriptingClass(gameObject, required))
            continue;

        int32_t chosenClassID = -1;
        ScriptingClassPtr chosenScriptClass = nullptr;
        if (strcasecmp(ManagedClassGetNamespace(required), kEngineNamespace) == 0)
        {
            const int32_t nativeID = ClassRegistry::FindClassIDByCString(ManagedClassGetName(required));
            if (IsComponentClass(nativeID))
                chosenClassID = nativeID;
        }
        if (chosenClassID < 0)
        {
            MonoScript* requiredScript = MonoManagerFindScriptForClass(required);
            if (requiredScript == nullptr)
                continue;
            chosenClassID = kScriptComponentClassID;
            chosenScriptClass = MonoScriptGetClass(requiredScript);
        }
        if (!CheckRequiredComponentIsConcrete(gameObject, chosenClassID, error) ||
            !CollectComponentsToAdd(gameObject, chosenClassID, chosenScriptClass, componentsToAdd, pendingComponents,
                                    error))
            return false;
    }
    return true;
}

// Reads the null-terminated name list that follows firstClassName.
void AddComponentsByNamesV(GameObject& gameObject, const char* firstClassName, va_list names)
{
    for (const char* name = firstClassName; name != nullptr; name = va_arg(names, const char*))
    {
        std::string error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ReportLogMessage(error.c_str(), 0, "", __LINE__, kLogModeError, 0);
    }
}

GameObject* CreateGameObjectV(const char* name, bool activate, const int32_t* hideFlags, const char* firstClassName,
                              va_list names)
{
    GameObject* gameObject = ConstructEngineObject<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
    if (gameObject == nullptr)
        return nullptr;
    AssignNewInstanceID(gameObject);
    if (hideFlags != nullptr)
        gameObject->SetHideFlags(*hideFlags);
    gameObject->Reset();
    gameObject->SetName(name != nullptr ? name : "");
    gameObject->Awaken(AwakeMode::CreatedFromCode);
    if (activate)
        gameObject->Activate();
    AddComponentsByNamesV(*gameObject, firstClassName, names);
    return gameObject;
}

// The scripting entry points report failures as plain log messages on the game object.
void LogForScript(const std::string& error, int32_t instanceID)
{
    ReportLogMessage(error.c_str(), 0, "", __LINE__, kLogModeLog, instanceID);
}
} // namespace

Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                        std::string& error)
{
    ComponentRequestList componentsToAdd(kMemTempAlloc);
    ComponentRequestList pendingComponents(kMemTempAlloc);
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, componentsToAdd, pendingComponents, &error) ||
        componentsToAdd.empty())
        return nullptr;

    Component* produced = nullptr;
    for (const ComponentRequest& entry : componentsToAdd)
    {
        std::string entryError;
        produced = ProduceAndAttachComponent(gameObject, entry.classID, entry.scriptClass, &entryError);
        if (!entryError.empty())
            error += entryError;
    }
    return produced;
}

bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                            ComponentRequestList& componentsToAdd, ComponentRequestList& pendingComponents,
                            std::string* error)
{
    const char* gameObjectName = gameObject.GetNameText();
    if (!IsComponentClass(classID))
        return Refuse(error, FormatString("Can't add component because '%s' is not derived from Component.",
                                          ClassName(classID)));

    if (Component* conflicting = gameObject.FindConflictingComponent(classID))
        return Refuse(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                          "derived component!",
                                          ClassName(classID), gameObjectName, conflicting->GetClassName()));

    const SortedClassIDList& conflicts = GetConflictingComponentClasses(classID);
    for (const ComponentRequest& entry : pendingComponents)
    {
        for (int32_t conflictingClassID : conflicts)
        {
            if (IsDerivedFromChecked(entry.classID, conflictingClassID))
                return Refuse(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' "
                                                  "derived component!",
                                                  ClassName(classID), gameObjectName, ClassName(conflictingClassID)));
        }
    }

    if (!CanAddComponentOfClass(gameObject, classID))
        return Refuse(error, FormatString("Can't add component '%s' to %s because such a component is already added to "
                                          "the game object!",
                                          ClassName(classID), gameObjectName));

    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0)
        return Refuse(error, FormatString("Can't add component '%s' to %s because the game object is a generated "
                                          "prefab and can only be modified through an AssetPostprocessor.",
                                          ClassName(classID), gameObjectName));

    if (ClassRegistry::FindClass(classID)->isAbstract)
        return Refuse(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of "
                                          "type that is derived from '%s' instead.",
                                          ClassName(classID), ClassName(classID)));

    pendingComponents.push_back(ComponentRequest{classID, scriptClass});

    for (int32_t requiredClassID : GetRequiredComponentClasses(classID))
    {
        if (HasComponentDerivedFrom(gameObject, requiredClassID) ||
            PendingDerivesFrom(pendingComponents, requiredClassID))
            continue;
        if (!CheckRequiredComponentIsConcrete(gameObject, requiredClassID, error) ||
            !CollectComponentsToAdd(gameObject, requiredClassID, nullptr, componentsToAdd, pendingComponents, error))
            return false;
    }

    if (classID == kScriptComponentClassID &&
        !CheckScriptComponent(gameObject, scriptClass, componentsToAdd, pendingComponents, error))
        return false;

    componentsToAdd.push_back(ComponentRequest{classID, scriptClass});
    return true;
}

bool CanAddComponentOfClass(GameObject& gameObject, int32_t classID)
{
    if (HasComponentDerivedFrom(gameObject, classID) && !IsMultipleComponentAllowed(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

bool CheckRequiredComponentIsConcrete(GameObject& gameObject, int32_t classID, std::string* error)
{
    const ClassRecord* record = ClassRegistry::FindClass(classID);
    if (record == nullptr || !record->isAbstract)
        return true;
    DynamicArray<int32_t> candidates(kMemTempAlloc);
    ClassRegistry::CollectDerivedClassIDs(classID, candidates, true);
    std::string list;
    for (int32_t candidate : candidates)
    {
        if (!list.empty())
            list += " or ";
        list += FormatString("'%s'", ClassName(candidate));
    }
    return Refuse(error, FormatString("Adding component failed. Add required component of type %s to the game object "
                                      "'%s' first.",
                                      list.c_str(), gameObject.GetNameText()));
}

bool CheckDisallowMultipleComponent(GameObject& gameObject, ScriptingClassPtr scriptClass,
                                    ScriptingClassPtr& disallowingClass, ScriptingClassPtr& existingClass)
{
    disallowingClass = AttributeHelperGetParentTypeDisallowingMultipleInclusion(ManagedClassGetTypeObject(scriptClass));
    existingClass = nullptr;
    if (disallowingClass == nullptr)
        return true;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromChecked(gameObject.GetComponentClassIDAtIndex(i), kScriptComponentClassID))
            continue;
        ScriptingClassPtr klass = MonoBehaviourGetScriptClass(CastToMonoBehaviour(gameObject.GetComponentAtIndex(i)));
        if (klass != nullptr && ManagedClassIsSubclassOf(klass, disallowingClass))
        {
            existingClass = klass;
            return false;
        }
    }
    return true;
}

bool ComponentMatchesScriptingClass(Component& component, ScriptingClassPtr klass)
{
    MonoBehaviour* behaviour = CastToMonoBehaviour(&component);
    ScriptingClassPtr own = behaviour != nullptr ? MonoBehaviourGetScriptClass(behaviour)
                                                 : MonoManagerClassIDToScriptingClass(component.GetClassID());
    return ManagedClassIsSubclassOf(own, klass);
}

Component* ProduceAndAttachComponent(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                     std::string* error)
{
    MonoScript* script = scriptClass != nullptr ? MonoManagerFindScriptForClass(scriptClass) : nullptr;

    if (classID == kTransformClassID)
    {
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) == kTransformClassID)
            {
                Refuse(error, FormatString("Can't add a %s component because one is already added.",
                                           ClassName(kTransformClassID)));
                return nullptr;
            }
        }
    }

    Object* created = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
    // Only component classes may reach a game object's list; anything else is as good as nothing.
    if (created != nullptr && !IsDerivedFromChecked(created->GetClassID(), kComponentClassID))
    {
        DeleteObject(created);
        created = nullptr;
    }
    if (created == nullptr)
    {
        Refuse(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                   ClassName(classID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(created);
    const int32_t instanceID = component->GetInstanceID();
    component->Reset();
    gameObject.AddComponentInternal(component);

    if (MonoBehaviour* behaviour = CastToMonoBehaviour(component))
    {
        if (script != nullptr)
            MonoBehaviourSetScript(behaviour, ScriptAssetObject(*script).GetInstanceID());
        else
            MonoBehaviourSetClass(behaviour, scriptClass);
        if (FindObjectByInstanceID(instanceID) == nullptr)
            return nullptr;
    }

    component->Reset();
    component->SmartReset();
    if (classID == kTransformClassID || classID == kRectTransformClassID)
    {
        gameObject.EnsureUniqueTransform(classID == kTransformClassID, true);
        // The merge keeps one transform; it is normally the new one, but never hand out the other.
        if (FindObjectByInstanceID(instanceID) == nullptr)
            return nullptr;
    }
    component->Awaken(AwakeMode::CreatedFromCode);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    std::string localError;
    std::string& errorText = error != nullptr ? *error : localError;
    const char* name = className != nullptr ? className : "";
    if (std::strncmp(name, kEngineNamespacePrefix, kEngineNamespacePrefixLength) == 0)
        name += kEngineNamespacePrefixLength;

    const int32_t classID = ClassRegistry::FindClassIDByCString(name);
    if (IsComponentClass(classID))
        return AddComponentWithRequirements(gameObject, classID, nullptr, errorText);

    if (MonoScript* script = MonoManagerFindScriptByClassName(name))
        return AddComponentWithRequirements(gameObject, kScriptComponentClassID, MonoScriptGetClass(script), errorText);

    if (!ClassRegistry::IsRegistered(classID))
        errorText = FormatString("Can't add component because class '%s' doesn't exist!", name);
    else
        errorText = FormatString("Can't add component because '%s' is not derived from Component.", name);
    return nullptr;
}

void AddComponentsByNames(GameObject& gameObject, const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    AddComponentsByNamesV(gameObject, firstClassName, names);
    va_end(names);
}

GameObject* CreateGameObjectWithComponents(const char* name, const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    GameObject* gameObject = CreateGameObjectV(name, true, nullptr, firstClassName, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectWithComponentsAndFlags(const char* name, bool activate, int32_t hideFlags,
                                                   const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    GameObject* gameObject = CreateGameObjectV(name, activate, &hideFlags, firstClassName, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectFromScript(const char* name)
{
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

ScriptingObjectPtr AddComponentByNameFromScript(GameObject* gameObject, const char* className)
{
    if (gameObject == nullptr)
    {
        LogForScript(FormatString("Can't add component '%s' because the game object is missing.",
                                  className != nullptr ? className : ""),
                     0);
        return nullptr;
    }
    std::string error;
    Component* component = AddComponentByName(*gameObject, className, &error);
    if (component == nullptr)
    {
        LogForScript(error, gameObject->GetInstanceID());
        return nullptr;
    }
    return GetOrCreateScriptingWrapper(component);
}

ScriptingObjectPtr AddComponentByTypeFromScript(GameObject* gameObject, ScriptingObjectPtr typeObject)
{
    ScriptingClassPtr klass = ManagedClassFromTypeObject(typeObject);
    if (klass == nullptr)
        return nullptr;
    if (gameObject == nullptr)
    {
        LogForScript(FormatString("Can't add component '%s' because the game object is missing.",
                                  ManagedClassGetName(klass)),
                     0);
        return nullptr;
    }
    const int32_t gameObjectID = gameObject->GetInstanceID();
    std::string error;
    Component* component = nullptr;
    if (ManagedClassIsSubclassOf(klass, MonoManagerClassIDToScriptingClass(kScriptComponentClassID)))
    {
        if (MonoManagerFindScriptForClass(klass) == nullptr)
            MonoManagerCreateScriptForClass(klass);
        component = AddComponentWithRequirements(*gameObject, kScriptComponentClassID, klass, error);
    }
    else
    {
        const int32_t classID = ClassRegistry::FindClassIDByCString(ManagedClassGetName(klass));
        component = AddComponentWithRequirements(*gameObject, classID, nullptr, error);
    }
    if (component == nullptr)
    {
        LogForScript(error, FindObjectByInstanceID(gameObjectID) != nullptr ? gameObjectID : 0);
        return nullptr;
    }
    return GetOrCreateScriptingWrapper(component);
}
