#include "Runtime/Mono/ScriptBehaviourLists.h"

namespace
{
void Ignore(MonoBehaviour&) {}
void IgnoreBypass(MonoBehaviour&, bool) {}
ScriptingObject NoCollision(void*)
{
    return nullptr;
}

constexpr ScriptBehaviourSeams kNoSeams = {&Ignore, &Ignore, &IgnoreBypass, &NoCollision, &NoCollision};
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
    s_Seams.imageFilterJoined = seams.imageFilterJoined != nullptr ? seams.imageFilterJoined : kNoSeams.imageFilterJoined;
    s_Seams.imageFilterLeft = seams.imageFilterLeft != nullptr ? seams.imageFilterLeft : kNoSeams.imageFilterLeft;
    s_Seams.audioFilterBypass = seams.audioFilterBypass != nullptr ? seams.audioFilterBypass : kNoSeams.audioFilterBypass;
    s_Seams.convertCollision = seams.convertCollision != nullptr ? seams.convertCollision : kNoSeams.convertCollision;
    s_Seams.convertCollision2D =
        seams.convertCollision2D != nullptr ? seams.convertCollision2D : kNoSeams.convertCollision2D;
}

const ScriptBehaviourSeams& GetBehaviourListSeams()
{
    return s_Seams;
}
