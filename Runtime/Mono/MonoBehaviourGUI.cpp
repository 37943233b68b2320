// The calls the immediate-mode GUI, the cameras' image-filter step, the audio module and the
// unloading of unused assets make on a script behaviour.
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <vector>

namespace
{
void CallGUIUtility(ScriptingMethod method, int32_t instanceID, std::initializer_list<int32_t> arguments)
{
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(method);
    invocation.objectInstanceIDContextForException = instanceID;
    for (int32_t argument : arguments)
        invocation.AddInt(argument);
    invocation.InvokeWithoutExceptionOut();
}

// Looked up at each use: the GUI's managed side may come and go with its assembly.
ScriptingMethod FindEndGUIFromException()
{
    ScriptingImage image = ScriptingImageOpen("KestoEngine.dll");
    ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "KestoEngine", "GUIUtility") : nullptr;
    return klass != nullptr ? FindScriptingMethod(klass, "EndGUIFromException", 1, kScriptingMethodSkipInstance)
                            : kNullScriptingMethod;
}

// Whether the method carries the attribute (named by class, in the engine assembly).
bool MethodHasEngineAttribute(ScriptingMethod method, const char* attributeName)
{
    ScriptingImage image = ScriptingImageOpen("KestoEngine.dll");
    ScriptingClass attribute = image != nullptr ? ScriptingClassFromName(image, "KestoEngine", attributeName) : nullptr;
    return attribute != nullptr && ScriptingMethodHasAttribute(method, attribute);
}
} // namespace

bool MonoBehaviour::DoGUI(int32_t layoutMode, int32_t skinMode)
{
    ScriptingObject instance = GetInstance();
    if (instance == nullptr || Slot(kSlotGUI) == kNullScriptingMethod)
        return false;
    RunStartMethods();
    if (!StillAlive(instance, this))
        return false;
    const int32_t instanceID = GetInstanceID();
    const ScriptBehaviourSeams& seams = GetBehaviourListSeams();
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    seams.beginGUIState(*this, GetOrCreateGUIState());
    CallGUIUtility(common.beginGUI, instanceID, {skinMode, instanceID, layoutMode});

    ScriptingInvocationNoArgs onGUI(Slot(kSlotGUI));
    onGUI.object = instance;
    onGUI.objectInstanceIDContextForException = instanceID;
    onGUI.logException = false;
    ScriptingException exception = nullptr;
    onGUI.Invoke(&exception);
    // OnGUI may have destroyed this behaviour: from here on only the instance ID is used.
    if (exception == nullptr)
    {
        CallGUIUtility(common.endGUI, instanceID, {layoutMode});
        seams.endGUIState(*this, false);
        return seams.currentGUIEventType() == kGUIEventUsed;
    }

    bool leftOnPurpose = false;
    if (ScriptingMethod endFromException = FindEndGUIFromException(); endFromException != kNullScriptingMethod)
    {
        ScriptingInvocation invocation(endFromException);
        invocation.objectInstanceIDContextForException = instanceID;
        invocation.AddObject(exception);
        ScriptingObject answer = invocation.InvokeWithoutExceptionOut();
        leftOnPurpose = answer != nullptr && *reinterpret_cast<const bool*>(reinterpret_cast<const char*>(answer) + 16);
    }
    seams.endGUIState(*this, true);
    if (leftOnPurpose)
        return seams.currentGUIEventType() == kGUIEventUsed;
    LogScriptException(exception, instanceID);
    return false;
}

void MonoBehaviour::RenderImageFilter(Object* target, Object* source, Object* destination)
{
    auto* behaviour = static_cast<MonoBehaviour*>(target);
    ScriptingObject instance = behaviour->GetInstance();
    if (instance == nullptr)
        return;
    behaviour->RunStartMethods();
    if (!StillAlive(instance, behaviour))
        return;
    const ScriptingMethod method = behaviour->Slot(kSlotRenderImageFilter);
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    invocation.AddObject(CreateOrGetScriptingWrapper(source));
    invocation.AddObject(CreateOrGetScriptingWrapper(destination));
    invocation.InvokeWithoutExceptionOut();
}

ImageFilter MakeScriptImageFilter(MonoBehaviour& behaviour)
{
    const ScriptingMethod method = behaviour.GetMethods() != nullptr ? behaviour.GetMethods()[kSlotRenderImageFilter]
                                                                     : kNullScriptingMethod;
    ImageFilter filter{&behaviour, &MonoBehaviour::RenderImageFilter, false, false};
    if (method != kNullScriptingMethod)
    {
        filter.transformsToLDR = MethodHasEngineAttribute(method, "ImageEffectTransformsToLDR");
        filter.opaque = MethodHasEngineAttribute(method, "ImageEffectOpaque");
    }
    return filter;
}

ObjectGUIState& MonoBehaviour::GetOrCreateGUIState()
{
    if (m_GUIState == nullptr)
        m_GUIState = new ObjectGUIState();
    return *m_GUIState;
}

void* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    const ScriptBehaviourSeams& seams = GetBehaviourListSeams();
    if (m_AudioFilter == nullptr)
    {
        if (Slot(kSlotAudioFilterRead) == kNullScriptingMethod || !GameObjectIsActive())
            return nullptr;
        m_AudioFilter = seams.createAudioFilter(*this);
        if (m_AudioFilter == nullptr)
            return nullptr;
    }
    return seams.audioFilterDSP(m_AudioFilter, true);
}

void* MonoBehaviour::GetAudioFilterDSP() const
{
    return m_AudioFilter != nullptr ? GetBehaviourListSeams().audioFilterDSP(m_AudioFilter, false) : nullptr;
}

ScriptingMethod MonoBehaviour::GetAudioFilterReadMethod() const
{
    return Slot(kSlotAudioFilterRead);
}

void MonoBehaviour::SetAudioFilterBypass(bool bypass)
{
    if (void* dsp = GetOrCreateAudioFilterDSP())
        GetBehaviourListSeams().setAudioDSPBypass(dsp, bypass);
}

bool MonoBehaviour::PrepareForUnload()
{
    ScriptingObject instance = GetInstance();
    if (instance == nullptr || GetScriptCache() == nullptr)
        return true;
    const int32_t type = GetScriptType();
    if (type == kScriptTypeScriptableObject || type == kScriptTypeEditorScriptableObject)
    {
        if (Slot(kSlotRemoveFromManager) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManager));
        if (StillAlive(instance, this) && Slot(kSlotRemoveFromManagerInternal) != kNullScriptingMethod)
            CallMethodChecked(Slot(kSlotRemoveFromManagerInternal));
    }
    return StillAlive(instance, this);
}

bool DoGUIOnScriptBehaviours(int32_t skinMode, bool layoutPassOnly)
{
    // OnGUI may destroy any behaviour, so the walk holds instance IDs, not nodes.
    std::vector<int32_t> behaviours;
    // The list's head is the one node without a behaviour.
    for (BehaviourListNode* node = GetGUIBehaviours().Front(); node != nullptr && node->behaviour != nullptr;
         node = node->next)
        behaviours.push_back(node->behaviour->GetInstanceID());
    for (int32_t instanceID : behaviours)
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(FindObjectByInstanceID(instanceID));
        if (behaviour == nullptr || !behaviour->GetGUINode().IsInList())
            continue;
        const bool layout = behaviour->GetUseGUILayout();
        if (layoutPassOnly && !layout)
            continue;
        if (behaviour->DoGUI(layout ? 1 : 0, layout ? skinMode : 0))
            return true;
    }
    return false;
}
