#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample's bone script: in every Update turns its transform (the upper bone of the skinned
// arm) about z at a fixed speed, so the arm's skinned mesh bends frame by frame; logs the angle
// reached in its first frames.
namespace Sample
{
struct BoneTurner : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BoneTurner, KestoEngine::MonoBehaviour)

    // Degrees per second about z.
    static constexpr float kDegreesPerSecond = 90.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleBoneTurner();
} // namespace Sample
