#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The sample application's moving script: logs its Awake and Start, and in every Update moves
// its transform along x at a fixed speed and logs the frame, the frame's time step and the
// position reached; when the application quits it logs how many updates it ran.
namespace Sample
{
struct Mover : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Mover, KestoEngine::MonoBehaviour)

    // Units per second along x.
    static constexpr float kSpeed = 2.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, updates)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationQuit)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleMover();
} // namespace Sample
