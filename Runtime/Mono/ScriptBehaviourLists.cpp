#include "Runtime/Mono/ScriptBehaviourLists.h"

#include "Runtime/Mono/MonoManager.h"

namespace
{
void Ignore(MonoBehaviour&) {}
ScriptingObject NoCollision(void*)
{
    return nullptr;
}
void* NoAudioFilter(MonoBehaviour&)
{
    return nullptr;
}
void IgnoreFilter(void*) {}
void* NoDSP(void*, bool)
{
    return nullptr;
}
void IgnoreBypass(void*, bool) {}
void IgnoreBeginGUI(MonoBehaviour&, ObjectGUIState&) {}
void IgnoreEndGUI(MonoBehaviour&, bool) {}
int32_t NoGUIEvent()
{
    return 0;
}

constexpr ScriptBehaviourSeams kNoSeams = {
    &Ignore,         &Ignore,       &NoAudioFilter, &IgnoreFilter, &NoDSP,       &IgnoreBypass,
    &IgnoreBeginGUI, &IgnoreEndGUI, &NoGUIEvent,    &NoCollision,  &NoCollision,
};

template <class Member>
void Take(Member& target, Member given, Member fallback)
{
    target = given != nullptr ? given : fallback;
}
ScriptBehaviourSeams s_BehaviourSeams = kNoSeams;
} // namespace

BehaviourList& GetGUIBehaviours()
{
    static BehaviourList list;
    return list;
}

BehaviourList& GetRenderObjectBehaviours()
{
    static BehaviourList list;
    return list;
}

void SetScriptBehaviourSeams(const ScriptBehaviourSeams& seams)
{
    Take(s_BehaviourSeams.imageFilterJoined, seams.imageFilterJoined, kNoSeams.imageFilterJoined);
    Take(s_BehaviourSeams.imageFilterLeft, seams.imageFilterLeft, kNoSeams.imageFilterLeft);
    Take(s_BehaviourSeams.convertCollision, seams.convertCollision, kNoSeams.convertCollision);
    Take(s_BehaviourSeams.convertCollision2D, seams.convertCollision2D, kNoSeams.convertCollision2D);
    Take(s_BehaviourSeams.createAudioFilter, seams.createAudioFilter, kNoSeams.createAudioFilter);
    Take(s_BehaviourSeams.destroyAudioFilter, seams.destroyAudioFilter, kNoSeams.destroyAudioFilter);
    Take(s_BehaviourSeams.audioFilterDSP, seams.audioFilterDSP, kNoSeams.audioFilterDSP);
    Take(s_BehaviourSeams.setAudioDSPBypass, seams.setAudioDSPBypass, kNoSeams.setAudioDSPBypass);
    Take(s_BehaviourSeams.beginGUIState, seams.beginGUIState, kNoSeams.beginGUIState);
    Take(s_BehaviourSeams.endGUIState, seams.endGUIState, kNoSeams.endGUIState);
    Take(s_BehaviourSeams.currentGUIEventType, seams.currentGUIEventType, kNoSeams.currentGUIEventType);
}

const ScriptBehaviourSeams& GetBehaviourListSeams()
{
    return s_BehaviourSeams;
}

namespace
{
RegisterRPCNameCallback s_RegisterRPCName = nullptr;
} // namespace

void SetRegisterRPCNameCallback(RegisterRPCNameCallback callback)
{
    s_RegisterRPCName = callback;
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        manager->ReportRPCMethodNames();
}

RegisterRPCNameCallback GetRegisterRPCNameCallback()
{
    return s_RegisterRPCName;
}
