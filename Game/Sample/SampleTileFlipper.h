#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample's flip script on the animated tile: in its first Update it sets the controller's
// float "Speed" as a bool (which the animator refuses, logging why), and in its 30th Update it
// triggers "Flip", logging that it did with the trigger's hash and how often the animator has
// asked it to move the tile (OnAnimatorMove: it takes the root over, and leaves the tile where it
// stands). The flip clip's events "Halfway" and "Flipped" log the update they came in.
namespace Sample
{
struct TileFlipper : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TileFlipper, KestoEngine::MonoBehaviour)

    static constexpr int32_t kFlipUpdate = 30;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, moves)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAnimatorMove)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Halfway)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Flipped)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTileFlipper();
} // namespace Sample
