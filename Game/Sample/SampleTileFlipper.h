#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample's flip script on the animated tile: in its first Update it sets the controller's
// float "Speed" as a bool (which the animator refuses, logging why), and in its 30th Update it
// triggers "Flip", logging that it did and whether "Rest" is still what the animator plays.
namespace Sample
{
struct TileFlipper : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TileFlipper, KestoEngine::MonoBehaviour)

    static constexpr int32_t kFlipUpdate = 30;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTileFlipper();
} // namespace Sample
