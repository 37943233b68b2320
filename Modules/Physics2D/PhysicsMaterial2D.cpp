#include "Modules/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>

namespace
{
float ClampMaterialValue(float value)
{
    return std::clamp(value, 0.0f, PhysicsMaterial2D::kMaxValue);
}
} // namespace

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

void PhysicsMaterial2D::CheckConsistency()
{
    Base::CheckConsistency();
    m_Friction = ClampMaterialValue(m_Friction);
    m_Bounciness = ClampMaterialValue(m_Bounciness);
}

void PhysicsMaterial2D::Reset()
{
    Base::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = kDefaultBounciness;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(PhysicsMaterial2D)
