#include "ScriptingAPI/Physics/WheelCollider.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(WheelCollider, "KestoEngine.dll", "KestoEngine", "WheelCollider", Collider, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_motorTorque, lintra::kMethodPublic)
    LINTRA_METHOD(set_motorTorque, lintra::kMethodPublic)
    LINTRA_METHOD(get_brakeTorque, lintra::kMethodPublic)
    LINTRA_METHOD(set_brakeTorque, lintra::kMethodPublic)
    LINTRA_METHOD(get_steerAngle, lintra::kMethodPublic)
    LINTRA_METHOD(set_steerAngle, lintra::kMethodPublic)
    LINTRA_METHOD(get_rpm, lintra::kMethodPublic)
    LINTRA_METHOD(get_isGrounded, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkWheelColliderClasses()
{
}

void WheelCollider::ctor()
{
    Collider::ctor();
}

float WheelCollider::get_motorTorque()
{
    static float (*s_Function)(WheelCollider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WheelCollider::get_motorTorque()")(lintra::NotNull(this));
}

void WheelCollider::set_motorTorque(float value)
{
    static void (*s_Function)(WheelCollider*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WheelCollider::set_motorTorque(System.Single)")(lintra::NotNull(this), value);
}

float WheelCollider::get_brakeTorque()
{
    static float (*s_Function)(WheelCollider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WheelCollider::get_brakeTorque()")(lintra::NotNull(this));
}

void WheelCollider::set_brakeTorque(float value)
{
    static void (*s_Function)(WheelCollider*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WheelCollider::set_brakeTorque(System.Single)")(lintra::NotNull(this), value);
}

float WheelCollider::get_steerAngle()
{
    static float (*s_Function)(WheelCollider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WheelCollider::get_steerAngle()")(lintra::NotNull(this));
}

void WheelCollider::set_steerAngle(float value)
{
    static void (*s_Function)(WheelCollider*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WheelCollider::set_steerAngle(System.Single)")(lintra::NotNull(this), value);
}

float WheelCollider::get_rpm()
{
    static float (*s_Function)(WheelCollider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WheelCollider::get_rpm()")(lintra::NotNull(this));
}

bool WheelCollider::get_isGrounded()
{
    static int32_t (*s_Function)(WheelCollider*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WheelCollider::get_isGrounded()")(lintra::NotNull(this)) != 0;
}
} // namespace KestoEngine
