#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"

#include "Runtime/Mono/ObjectGUIState.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptCacheRegistry.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MonoBehaviour)

namespace
{
constexpr const char* kMonoBehaviourFile = "Runtime/Mono/MonoBehaviour.cpp";

void ReportBehaviourWarning(const std::string& text, int line, int32_t instanceID)
{
    ReportLogMessage(text.c_str(), 0, kMonoBehaviourFile, line, kLogModeWarning, instanceID);
}

void ReportBehaviourError(const std::string& text, int line)
{
    ReportLogMessage(text.c_str(), 0, kMonoBehaviourFile, line, kLogModeError, 0);
}
} // namespace

MonoBehaviour::~MonoBehaviour()
{
    {
        ObjectRegistryAutoLock lock;
        ReleaseScriptInstance();
        // The continuations still scheduled find no object and release their references.
        while (ScriptCoroutine* coroutine = m_Coroutines.Front())
            ScriptCoroutine::Detach(coroutine);
    }
    delete m_GUIState;
    m_GUIState = nullptr;
    if (m_AudioFilter != nullptr)
        GetBehaviourListSeams().destroyAudioFilter(m_AudioFilter);
    m_AudioFilter = nullptr;
    UnlinkListNodes();
}

bool MonoBehaviour::GameObjectIsActive() const
{
    // Resolving the game object and its cached active state writes back, hence the cast.
    auto* self = const_cast<MonoBehaviour*>(this);
    GameObject* gameObject = GetGameObjectInstanceID() != 0 ? self->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void MonoBehaviour::UnlinkListNodes()
{
    m_UpdateNode.Unlink();
    m_FixedUpdateNode.Unlink();
    m_LateUpdateNode.Unlink();
    m_GUINode.Unlink();
    m_RenderObjectNode.Unlink();
}

namespace
{
// The animation system has just written animated properties.
constexpr int32_t kAwakeModeAnimationApplied = 16;

bool IsScriptableObjectType(int32_t scriptType)
{
    return scriptType == kScriptTypeScriptableObject || scriptType == kScriptTypeEditorScriptableObject;
}

} // namespace

void MonoBehaviour::Awaken(AwakeMode mode)
{
    ScriptingObject instance = GetInstance();
    if (GetInstance() != nullptr)
    {
        const bool active = GameObjectIsActive();
        if ((static_cast<int32_t>(mode) & kAwakeModeAnimationApplied) != 0 && active &&
            Slot(kSlotDidApplyAnimationProperties) != kNullScriptingMethod)
        {
            CallMethodChecked(Slot(kSlotDidApplyAnimationProperties));
            if (!StillAlive(instance, this))
                return;
        }
        // Enabled on an active game object, joining the lists does the rest.
        if (!(GetEnabled() && active))
        {
            const bool scriptable = IsScriptableObjectType(GetScriptType());
            if (!m_DidAwake && (active || scriptable))
            {
                CallAwake();
                if (!StillAlive(instance, this))
                    return;
                if (scriptable && Slot(kSlotAddToManager) != kNullScriptingMethod)
                {
                    CallMethodChecked(Slot(kSlotAddToManager));
                    if (!StillAlive(instance, this))
                        return;
                }
            }
        }
    }
    Behaviour::Awaken(mode);
}

void MonoBehaviour::Deactivate(int32_t operation)
{
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void MonoBehaviour::CallAwake()
{
    ScriptingObject instance = GetInstance();
    m_DidAwake = true;
    const ScriptingMethod awake = Slot(kSlotAwake);
    if (awake != kNullScriptingMethod && !CallMethodChecked(awake) && StillAlive(instance, this))
        SetEnabled(false);
}

void MonoBehaviour::RunStartMethods()
{
    ScriptingObject instance = GetInstance();
    if (m_DidStart)
        return;
    m_DidStart = true;
    for (const int32_t slot : {kSlotCoroutineMain, kSlotCoroutineStart})
    {
        const ScriptingMethod method = Slot(slot);
        if (method == kNullScriptingMethod)
            continue;
        CallMethodOrStartCoroutine(method, nullptr);
        if (!StillAlive(instance, this))
            return;
    }
}

void MonoBehaviour::CallDelayedStart(Object* object, void*)
{
    static_cast<MonoBehaviour*>(object)->RunStartMethods();
}

void MonoBehaviour::AddToManager()
{
    ScriptingObject instance = GetInstance();
    if (GetInstance() == nullptr)
        return;
    const bool hasStart = Slot(kSlotCoroutineStart) != kNullScriptingMethod || Slot(kSlotCoroutineMain) != kNullScriptingMethod;
    if (hasStart && !m_DidStart)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
            calls->CallDelayed(&MonoBehaviour::CallDelayedStart, this, -10.0f, nullptr, 0.0f, nullptr,
                               kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame);
    }

    MonoScript* script = CastToMonoScript(ResolveInstanceIDThreadSafe(m_Script.GetInstanceID()));
    const int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (BehaviourManagersExist())
    {
        if (Slot(kSlotUpdate) != kNullScriptingMethod)
            GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
        if (Slot(kSlotFixedUpdate) != kNullScriptingMethod)
            GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
        if (Slot(kSlotLateUpdate) != kNullScriptingMethod)
            GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    }
    if (Slot(kSlotRenderObject) != kNullScriptingMethod)
    {
        m_RenderObjectNode.Unlink();
        GetRenderObjectBehaviours().PushBack(m_RenderObjectNode);
    }
    if (Slot(kSlotGUI) != kNullScriptingMethod)
    {
        m_GUINode.Unlink();
        GetGUIBehaviours().PushBack(m_GUINode);
    }

    if (!m_DidAwake)
    {
        CallAwake();
        if (!StillAlive(instance, this) || !GetEnabled())
            return;
    }
    if (Slot(kSlotAddToManager) != kNullScriptingMethod && GameObjectIsActive())
    {
        CallMethodChecked(Slot(kSlotAddToManager));
        if (!StillAlive(instance, this) || !GetEnabled())
            return;
    }
    if (Slot(kSlotRenderImageFilter) != kNullScriptingMethod)
        GetBehaviourListSeams().imageFilterJoined(*this);
    SetAudioFilterBypass(false);
}

void MonoBehaviour::RemoveFromManager()
{
    ScriptingObject instance = GetInstance();
    UnlinkListNodes();
    if (GetInstance() == nullptr)
        return;
    if (Slot(kSlotRenderImageFilter) != kNullScriptingMethod)
        GetBehaviourListSeams().imageFilterLeft(*this);
    if (StillAlive(instance, this) && m_DidAwake)
    {
        if (Slot(kSlotRemoveFromManager) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManager));
        if (StillAlive(instance, this) && m_DidAwake && Slot(kSlotRemoveFromManagerInternal) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManagerInternal));
    }
    if (!StillAlive(instance, this))
        return;
    if (Slot(kSlotCoroutineStart) != kNullScriptingMethod || Slot(kSlotCoroutineMain) != kNullScriptingMethod)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
            calls->CancelCallDelayed(GetInstanceID(), &MonoBehaviour::CallDelayedStart, nullptr, nullptr);
    }
    SetAudioFilterBypass(true);
}

void MonoBehaviour::WillDestroyComponent()
{
    ScriptingObject instance = GetInstance();
    if (m_IsDestroying)
    {
        ReportBehaviourError("DestroyImmediate should not be called on the same game object when destroying a "
                             "MonoBehaviour",
                             __LINE__);
        return;
    }
    m_IsDestroying = true;
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    if (IsScriptableObjectType(GetScriptType()))
    {
        if (Slot(kSlotRemoveFromManager) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManager));
        if (StillAlive(instance, this) && Slot(kSlotRemoveFromManagerInternal) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManagerInternal));
    }
    if (StillAlive(instance, this) && Slot(kSlotOnDestroy) != kNullScriptingMethod)
        CallMethodChecked(Slot(kSlotOnDestroy));
}

std::string MonoBehaviour::GetName() const
{
    if (GetGameObjectInstanceID() != 0)
    {
        if (const GameObject* gameObject = GetGameObject())
            return gameObject->GetName();
    }
    return m_Name;
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectInstanceID() != 0)
    {
        if (GameObject* gameObject = GetGameObject())
        {
            gameObject->SetName(name);
            return;
        }
    }
    m_Name = name != nullptr ? name : "";
}

bool MonoBehaviour::StillAlive(ScriptingObject instance, const MonoBehaviour* self)
{
    return instance != nullptr && ScriptingObjectGetCachedPtr(instance) == self;
}

bool MonoBehaviour::IsInstanceAlive() const
{
    lintra::Object* instance = GetCachedScriptingObject();
    return instance != nullptr && ScriptingObjectGetCachedPtr(instance) != nullptr;
}

void MonoBehaviour::SetScript(PPtr<MonoScript> script, lintra::Object* instance)
{
    if (script == m_Script)
    {
        CheckScriptMissing();
        return;
    }
    m_Script = script;
    MonoScript* resolved = CastToMonoScript(ResolveInstanceIDThreadSafe(script.GetInstanceID()));
    SetScriptClass(resolved != nullptr ? resolved->GetClass() : nullptr, instance);
}

void MonoBehaviour::SetScriptClass(lintra::ClassInfo* klass, lintra::Object* instance)
{
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    MonoScript* script = CastToMonoScript(ResolveInstanceIDThreadSafe(m_Script.GetInstanceID()));
    SetupScriptInstance(klass, instance, script);
    if (wasAdded)
        AddToManager();
}

void MonoBehaviour::SetClassIdentifier(lintra::ClassInfo* klass, lintra::Object* instance)
{
    if (klass == nullptr)
    {
        CheckScriptMissing();
        SetScriptClass(nullptr, instance);
        return;
    }
    if (MonoScript* script = FindScriptForClass(klass))
    {
        if (!IsValidScriptType(script->GetScriptType()))
        {
            ReportBehaviourError(FormatString("Instance of %s couldn't be created. The the script class needs to derive "
                                              "from ScriptableObject.",
                                              ScriptingClassGetName(klass)),
                                 __LINE__);
        }
        else if (script->GetClass() != nullptr)
        {
            SetScript(PPtr<MonoScript>(script->GetInstanceID()), instance);
            return;
        }
        else
        {
            ReportBehaviourError(FormatString("Instance of %s couldn't be created. All script needs to successfully "
                                              "compile first!",
                                              ScriptingClassGetName(klass)),
                                 __LINE__);
        }
    }
    SetScriptClass(klass, instance);
}

void MonoBehaviour::CopyScriptFrom(MonoBehaviour& source)
{
    if (CastToMonoScript(ResolveInstanceIDThreadSafe(source.m_Script.GetInstanceID())) != nullptr)
        SetScript(source.m_Script);
    else
        SetClassIdentifier(source.GetScriptClass());
}

void MonoBehaviour::SetupScriptInstance(lintra::ClassInfo* klass, lintra::Object* instance, MonoScript* script)
{
    ReleaseScriptInstance();
    if (m_ScriptCache == nullptr)
    {
        ScriptCacheRegistryLock lock;
        MonoScriptCache* cache = MonoScriptCache::Build(script != nullptr ? script->GetClass() : klass, false, this);
        if (cache == nullptr)
            return;
        MonoScriptCache::RetainAndRegister(cache);
        m_ScriptCache = cache;
    }

    const int32_t scriptType = m_ScriptCache->scriptType;
    if (!IsValidScriptType(scriptType))
    {
        if (IsPlayMode())
            ReportBehaviourWarning(GetScriptTypeWarning(scriptType, GetScriptFullClassName()), __LINE__,
                                   GetInstanceID());
        return;
    }

    m_Methods = m_ScriptCache->methods.data();
    if (instance != nullptr)
    {
        ConnectScriptingWrapper(instance, this);
        return;
    }
    lintra::Object* created = ScriptingObjectNew(m_ScriptCache->klass);
    if (created == nullptr)
    {
        if (IsPlayMode())
            ReportBehaviourWarning(FormatString("The script behaviour '%s' could not be instantiated!",
                                                GetScriptFullClassName().c_str()),
                                   __LINE__, GetInstanceID());
        return;
    }
    // Connected before the constructor runs, so the constructor already sees its engine object.
    created = ConnectScriptingWrapper(created, this);
    ScriptingException exception = nullptr;
    ScriptingObjectRunDefaultConstructor(created, &exception);
    if (exception != nullptr)
        LogScriptException(exception, ScriptingObjectGetInstanceID(created));
}

void MonoBehaviour::ReleaseScriptInstance()
{
    SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void MonoBehaviour::CheckScriptMissing()
{
    if (!IsPlayMode())
        return;
    if (m_ScriptCache == nullptr || m_ScriptCache->klass == nullptr)
        ReportBehaviourWarning("The referenced script on this Behaviour is missing!", __LINE__, GetInstanceID());
}

lintra::ClassInfo* MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    // Without loading: a script that is not in memory names nothing here.
    if (MonoScript* script = CastToMonoScript(FindObjectByInstanceIDLocked(m_Script.GetInstanceID())))
        return script->GetScriptClassName();
    if (lintra::ClassInfo* klass = GetScriptClass())
        return ScriptingClassGetName(klass);
    return std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = CastToMonoScript(ResolveInstanceIDThreadSafe(m_Script.GetInstanceID())))
        return script->GetScriptFullClassName();
    if (lintra::ClassInfo* klass = GetScriptClass())
    {
        const std::string nameSpace = ScriptingClassGetNamespace(klass);
        return nameSpace.empty() ? std::string(ScriptingClassGetName(klass))
                                 : nameSpace + "." + ScriptingClassGetName(klass);
    }
    return std::string();
}

void MonoBehaviour::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterGeneralMessageHandler(kClassID, &MonoBehaviour::HandleMessage, &MonoBehaviour::CanHandleMessage);
    RegisterMonoBehaviourPropertyBinding();
}

void MonoBehaviour::RegisterClassCallbacks()
{
    ClassRegistration<MonoBehaviour>::RegisterClassCallbacks(&MonoBehaviour::InitializeClass, nullptr,
                                                             &CleanupMonoBehaviourPropertyBinding);
}

MonoBehaviour* ScriptComponentAt(GameObject& gameObject, size_t index)
{
    if (gameObject.GetComponentClassIDAtIndex(index) != MonoBehaviour::kClassID)
        return nullptr;
    return static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(index));
}

void ResetAndAwakenNewObject(Object& object)
{
    object.Reset();
    object.SmartReset();
    object.Awaken(AwakeMode::CreatedFromCode);
}
