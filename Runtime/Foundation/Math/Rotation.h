#pragma once
// Conversions between quaternions, rotation matrices, Euler angles and look directions.

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The matrix must be a rotation; the result is normalised.
void Matrix3x3ToQuaternion(const Matrix3x3f& m, Quaternionf& out);

// Euler angles in [0, 2 pi). False at gimbal lock (|m(1,2)| >= 0.999), where z is set to 0
// and y carries the whole rotation about the vertical.
bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& out);

// Rotation whose Z axis is forward and whose Y axis lies in the plane of forward and up.
// A zero forward or an up parallel to it gives false and the identity.
bool LookRotationToMatrix3x3(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
