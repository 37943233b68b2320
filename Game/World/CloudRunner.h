#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// A cloud drifting along its local x at the wind's speed; past the limit it comes back in at the
// other side, so that a few clouds keep the sky moving for as long as the world is open.
namespace Game
{
struct CloudRunner : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CloudRunner, KestoEngine::MonoBehaviour)

    // Units a second along local x.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, windDirection)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, limit)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game
