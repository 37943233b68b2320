#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Put on a landmark's level-6 model when the landmark comes alive: after `timeset` seconds it
// switches the landmark to its loop and removes the model, and itself with it.
namespace Game
{
struct ComBoAnimAtionHelperObject : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ComBoAnimAtionHelperObject, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timeset)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, ToKill)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, ToAnimate)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, name)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, done)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game
