#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The script on the sample's car: for its first 50 fixed steps it drives every wheel under it
// with a motor torque that spins them, then it brakes them; every 10 steps it logs where the
// car is and how fast its first wheel turns ("Physics Car: step 10 position (x, y, z) rpm 12.3").
namespace Sample
{
struct Driver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Driver, KestoEngine::MonoBehaviour)

    static constexpr int32_t kDriveSteps = 50;
    static constexpr int32_t kLogEvery = 10;
    // Newton metres on each wheel's axle, driving and braking.
    static constexpr float kMotorTorque = 400.0f;
    static constexpr float kBrakeTorque = 10000.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, steps)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, FixedUpdate)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleDriver();
} // namespace Sample
