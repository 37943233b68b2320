#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxActor;

// The joint kinds the kit builds from a description.
enum NxJointType : uint32_t
{
    NX_JOINT_REVOLUTE = 1,
    NX_JOINT_SPHERICAL = 2,
    NX_JOINT_DISTANCE = 6,
    NX_JOINT_D6 = 9,
};

// 0 not in a scene yet, 1 simulating, 2 broken by force or torque (kept while the user notify
// keeps it).
enum NxJointState : uint32_t
{
    NX_JS_UNBOUND = 0,
    NX_JS_SIMULATING = 1,
    NX_JS_BROKEN = 2,
};

enum NxJointFlag : uint32_t
{
    NX_JF_COLLISION_ENABLED = 1,
};

// What every joint kind shares: two actors (one may be null for the world), each with its own
// frame in its actor's space (the world's for a null actor), and the break limits.
struct NxJointDesc
{
    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    NxVec3 localAxis[2] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    NxVec3 localAnchor[2];
    float maxForce = 3.4028235e38f;
    float maxTorque = 3.4028235e38f;
    void* userData = nullptr;
    uint32_t jointFlags = 0;

    NxJointType getType() const { return m_Type; }
    // Actors, frames and break limits; the kinds add their own checks.
    bool isValid() const;

protected:
    explicit NxJointDesc(NxJointType type) : m_Type(type) {}

private:
    NxJointType m_Type;
};

struct NxJointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;
};

struct NxJointLimitPairDesc
{
    NxJointLimitDesc low;
    NxJointLimitDesc high;
};

struct NxMotorDesc
{
    float velTarget = 3.4028235e38f;
    float maxForce = 0.0f;
    bool freeSpin = false;
};

struct NxSpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

enum NxRevoluteJointFlag : uint32_t
{
    NX_RJF_LIMIT_ENABLED = 1,
    NX_RJF_MOTOR_ENABLED = 2,
    NX_RJF_SPRING_ENABLED = 4,
};

// Turns about the joint axis only.
struct NxRevoluteJointDesc : NxJointDesc
{
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;
    uint32_t projectionMode = 0;

    bool isValid() const;
};

enum NxD6JointMotion : uint32_t
{
    NX_D6JOINT_MOTION_LOCKED = 0,
    NX_D6JOINT_MOTION_LIMITED = 1,
    NX_D6JOINT_MOTION_FREE = 2,
};

// Drive-type bits.
enum NxD6JointDriveType : uint32_t
{
    NX_D6JOINT_DRIVE_POSITION = 1,
    NX_D6JOINT_DRIVE_VELOCITY = 2,
};

enum NxD6JointFlag : uint32_t
{
    NX_D6JOINT_SLERP_DRIVE = 1,
    NX_D6JOINT_GEAR_ENABLED = 2,
};

struct NxJointLimitSoftDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct NxJointLimitSoftPairDesc
{
    NxJointLimitSoftDesc low;
    NxJointLimitSoftDesc high;
};

struct NxJointDriveDesc
{
    uint32_t driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = 3.4028235e38f;
};

// Each of the three linear and three angular degrees of freedom locked, limited or free, about
// the frame whose x is the axis (twist), y the normal (swing 1) and z their cross product
// (swing 2); drives push toward targets.
struct NxD6JointDesc : NxJointDesc
{
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
    uint32_t xMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t yMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t zMotion = NX_D6JOINT_MOTION_FREE;
    uint32_t swing1Motion = NX_D6JOINT_MOTION_FREE;
    uint32_t swing2Motion = NX_D6JOINT_MOTION_FREE;
    uint32_t twistMotion = NX_D6JOINT_MOTION_FREE;
    NxJointLimitSoftDesc linearLimit;
    NxJointLimitSoftDesc swing1Limit;
    NxJointLimitSoftDesc swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive;
    NxJointDriveDesc yDrive;
    NxJointDriveDesc zDrive;
    NxJointDriveDesc swingDrive;
    NxJointDriveDesc twistDrive;
    NxJointDriveDesc slerpDrive;
    NxVec3 drivePosition;
    NxQuat driveOrientation;
    NxVec3 driveLinearVelocity;
    NxVec3 driveAngularVelocity;
    uint32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    float gearRatio = 1.0f;
    uint32_t flags = 0;

    bool isValid() const;
};

enum NxDistanceJointFlag : uint32_t
{
    NX_DJF_MAX_DISTANCE_ENABLED = 1,
    NX_DJF_MIN_DISTANCE_ENABLED = 2,
    NX_DJF_SPRING_ENABLED = 4,
};

// Keeps the two anchors within [minDistance, maxDistance]; with the spring on the bounds are
// soft, pulled back by the spring and damper.
struct NxDistanceJointDesc : NxJointDesc
{
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    NxSpringDesc spring;
    uint32_t flags = 0;

    bool isValid() const;
};
