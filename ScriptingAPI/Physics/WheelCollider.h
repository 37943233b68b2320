#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace KestoEngine
{
// A vehicle's wheel: scripts drive it by the torques on its axle and steer it.
struct WheelCollider : Collider
{
    LINTRA_OBJECT(WheelCollider, Collider)
    void ctor();

    // Newton metres on the axle; a brake's only slows the turning.
    float get_motorTorque();
    void set_motorTorque(float value);
    float get_brakeTorque();
    void set_brakeTorque(float value);
    // Degrees about the wheel's up axis.
    float get_steerAngle();
    void set_steerAngle(float value);
    // The axle's turning in revolutions a minute.
    float get_rpm();
    // Whether the wheel's ray met the ground in the last step.
    bool get_isGrounded();
};

void LinkWheelColliderClasses();
} // namespace KestoEngine
