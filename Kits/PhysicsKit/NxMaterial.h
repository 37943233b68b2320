#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

enum class NxCombineMode : uint8_t
{
    Average,
    Min,
    Multiply,
    Max,
};

struct NxMaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    NxVec3 dirOfAnisotropy{1.0f, 0.0f, 0.0f};
    // Kept as given.
    uint32_t flags = 0;
    NxCombineMode frictionCombineMode = NxCombineMode::Average;
    NxCombineMode restitutionCombineMode = NxCombineMode::Average;

    // Frictions finite and not negative, restitution within 0..1.
    bool isValid() const;
};

// A surface description a shape names by index; index 0 always exists.
class NxMaterial
{
public:
    NxMaterial(uint16_t index, const NxMaterialDesc& desc) : m_Index(index), m_Desc(desc) {}

    uint16_t getMaterialIndex() const { return m_Index; }
    // An invalid description leaves the material as it was.
    void loadFromDesc(const NxMaterialDesc& desc);
    void saveToDesc(NxMaterialDesc& desc) const { desc = m_Desc; }
    const NxMaterialDesc& getDesc() const { return m_Desc; }

private:
    uint16_t m_Index;
    NxMaterialDesc m_Desc;
};
