#pragma once

#include "Kits/PhysicsKit/NxShapeDesc.h"

class NxActor;

// A shape of a live actor, made from its description.
class NxShape
{
public:
    NxShape(NxActor& actor, const NxShapeDesc& desc) : m_Actor(&actor), m_Desc(desc), userData(desc.userData) {}

    NxActor& getActor() const { return *m_Actor; }
    NxShapeType getType() const { return m_Desc.type; }
    uint16_t getGroup() const { return m_Desc.group; }
    uint16_t getMaterial() const { return m_Desc.materialIndex; }
    bool getFlag(NxShapeFlag flag) const { return (m_Desc.shapeFlags & flag) != 0; }
    const NxPose& getLocalPose() const { return m_Desc.localPose; }
    bool isTrigger() const { return (m_Desc.shapeFlags & NX_TRIGGER_ENABLE) != 0; }

private:
    NxActor* m_Actor;
    NxShapeDesc m_Desc;

public:
    // The engine's collider.
    void* userData;
};
