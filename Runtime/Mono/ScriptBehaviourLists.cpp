#include "Runtime/Mono/ScriptBehaviourLists.h"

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
ScriptBehaviourSeams s_Seams = kNoSeams;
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
    Take(s_Seams.imageFilterJoined, seams.imageFilterJoined, kNoSeams.imageFilterJoined);
    Take(s_Seams.imageFilterLeft, seams.imageFilterLeft, kNoSeams.imageFilterLeft);
    Take(s_Seams.convertCollision, seams.convertCollision, kNoSeams.convertCollision);
    Take(s_Seams.convertCollision2D, seams.convertCollision2D, kNoSeams.convertCollision2D);
    Take(s_Seams.createAudioFilter, seams.createAudioFilter, kNoSeams.createAudioFilter);
    Take(s_Seams.destroyAudioFilter, seams.destroyAudioFilter, kNoSeams.destroyAudioFilter);
    Take(s_Seams.audioFilterDSP, seams.audioFilterDSP, kNoSeams.audioFilterDSP);
    Take(s_Seams.setAudioDSPBypass, seams.setAudioDSPBypass, kNoSeams.setAudioDSPBypass);
    Take(s_Seams.beginGUIState, seams.beginGUIState, kNoSeams.beginGUIState);
    Take(s_Seams.endGUIState, seams.endGUIState, kNoSeams.endGUIState);
    Take(s_Seams.currentGUIEventType, seams.currentGUIEventType, kNoSeams.currentGUIEventType);
}

const ScriptBehaviourSeams& GetBehaviourListSeams()
{
    return s_Seams;
}
