#pragma once

#include "Kits/PhysicsKit/NxRaycast.h"
#include "Kits/PhysicsKit/NxShapeDesc.h"

#include <cstdint>

class NxActor;
class btCollisionShape;
class NxActor;

// A wheel's forces on its actor before a step.
void NxStepWheels(NxActor& actor, float elapsedTime);

// A shape of a live actor, made from its description. Its settings change in place: the
// shape stays the same object while the simulation library is handed the new geometry.
class NxShape
{
public:
    NxShape(NxActor& actor, const NxShapeDesc& desc)
        : m_Actor(&actor), m_Desc(desc), m_Serial(s_NextSerial++), userData(desc.userData)
    {
    }

    NxActor& getActor() const { return *m_Actor; }
    // Shapes in the order they were made, for orderings that must not follow addresses.
    uint32_t getSerial() const { return m_Serial; }
    NxShapeType getType() const { return m_Desc.type; }
    // Groups above 31 are refused.
    uint16_t getGroup() const { return m_Desc.group; }
    void setGroup(uint16_t group);
    uint16_t getMaterial() const { return m_Desc.materialIndex; }
    void setMaterial(uint16_t materialIndex);
    bool getFlag(NxShapeFlag flag) const { return (m_Desc.shapeFlags & flag) != 0; }
    void setFlag(NxShapeFlag flag, bool value);
    bool isTrigger() const { return (m_Desc.shapeFlags & NX_TRIGGER_ENABLE) != 0; }

    // Relative to the actor; a non-finite pose is refused.
    const NxPose& getLocalPose() const { return m_Desc.localPose; }
    void setLocalPose(const NxPose& pose);
    NxPose getGlobalPose() const;
    // The shape of a one-shape actor moves its actor; one among several changes its local pose.
    void setGlobalPose(const NxPose& pose);
    void getWorldBounds(NxBounds3& bounds) const;

    // Sizes by type (box half extents; sphere and capsule radius; capsule height, the segment
    // between the cap centres); a size the validity test refuses leaves the shape as it was.
    NxVec3 getDimensions() const { return m_Desc.dimensions; }
    void setDimensions(const NxVec3& dimensions);
    float getRadius() const { return m_Desc.radius; }
    void setRadius(float radius);
    float getHeight() const { return m_Desc.height; }
    void setHeight(float height);

    NxCCDSkeleton* getCCDSkeleton() const { return m_Desc.ccdSkeleton; }
    // The actor's sweeping follows the hulls of its shapes.
    void setCCDSkeleton(NxCCDSkeleton* skeleton);

    // This shape alone against a world ray up to maxDist: the nearest hit, whatever firstHit
    // asks; none for a shape flagged NX_SF_DISABLE_RAYCASTING. Reads only; callers on several
    // threads serialise it themselves.
    bool raycast(const NxRay& worldRay, float maxDist, uint32_t hintFlags, NxRaycastHit& hit, bool firstHit) const;

    const NxShapeDesc& getDesc() const { return m_Desc; }

    // A wheel's settings; a value that makes the wheel invalid is refused with a report.
    void setSuspensionTravel(float travel);
    void setSuspension(const NxWheelSpringDesc& spring);
    void setLongitudalTireForceFunction(const NxTireFunctionDesc& function);
    void setLateralTireForceFunction(const NxTireFunctionDesc& function);
    void setInverseWheelMass(float inverseMass);
    void setMotorTorque(float torque);
    void setBrakeTorque(float torque);
    void setSteerAngle(float radians);
    // How fast the wheel turns about its axle, radians per second (forward positive).
    float getAxleSpeed() const { return m_WheelAxleSpeed; }
    void setAxleSpeed(float speed);
    // Where the wheel's ray met the ground in the last step; false when it met nothing.
    bool getContact(NxVec3& point, float& suspensionCompression) const;

private:
    friend class NxActor;
    friend void NxAssignLibraryParts(btCollisionShape& made, NxShape* const* shapes, uint32_t count);
    friend const btCollisionShape* NxShapeLibraryPart(const NxShape& shape);
    bool ChangeDesc(const NxShapeDesc& changed);
    // One field of the description changed, the whole checked as ChangeDesc checks it.
    template <class Value>
    bool ChangeDescField(Value NxShapeDesc::*field, const Value& value)
    {
        NxShapeDesc changed = m_Desc;
        changed.*field = value;
        return ChangeDesc(changed);
    }
    friend void NxStepWheels(NxActor& actor, float elapsedTime);
    friend struct NxWheelStep;

    NxActor* m_Actor;
    NxShapeDesc m_Desc;
    uint32_t m_Serial;
    // Shapes are made on the main thread only.
    static inline uint32_t s_NextSerial = 1;
    // Its geometry inside the actor's library shape, which owns it.
    btCollisionShape* m_LibraryShape = nullptr;
    // A wheel's last ground contact.
    bool m_WheelTouches = false;
    NxVec3 m_WheelContact;
    float m_WheelCompression = 0.0f;
    // The ground's normal where the wheel touched it.
    NxVec3 m_WheelGroundNormal;
    float m_WheelAxleSpeed = 0.0f;

public:
    // The engine's collider.
    void* userData;
};
