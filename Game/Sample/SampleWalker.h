#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Physics/CharacterController.h"

#include <cstdint>

// The script on the sample's walking capsule: every fixed step it moves its character
// controller a little along x and down by gravity; every 50 steps it logs where it is and the
// flags of its last move ("Physics Walker: step 100 position (x, y, z) flags 4"); the first time
// it touches each collider it logs "hit <name>".
namespace Sample
{
struct Walker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Walker, KestoEngine::MonoBehaviour)

    static constexpr int32_t kLogEvery = 50;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, steps)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, flags)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Collider*, lastHit)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, FixedUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnControllerColliderHit, KestoEngine::ControllerColliderHit* hit)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleWalker();
} // namespace Sample
