#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Animator/Animator.h"


// Something on the world map that can be asked to go: it keeps a kill timer and the animator that
// plays its going.
namespace Game
{
struct activeObject : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(activeObject, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, killTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, killTimerSet)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, shouldKill)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Animator*, animator)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};
} // namespace Game
