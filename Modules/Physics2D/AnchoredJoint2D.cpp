#include "Modules/Physics2D/AnchoredJoint2D.h"

#include "Modules/Physics2D/Collider2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
Vector2f LossyScaleOf(Component* component)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return Vector2f(1.0f, 1.0f);
    const Vector3f scale = transform->GetLossyWorldScale();
    return Vector2f(scale.x, scale.y);
}
} // namespace

void AnchoredJoint2D::SanitiseAnchors()
{
    if (!IsFinite2D(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinite2D(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::CheckConsistency()
{
    Base::CheckConsistency();
    SanitiseAnchors();
}

void AnchoredJoint2D::Reset()
{
    Base::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (GetJoint() != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::FillAnchors(Joint2DDefinition& definition)
{
    const Vector2f own = LossyScaleOf(this);
    definition.localAnchorA = Vector2f(m_Anchor.x * own.x, m_Anchor.y * own.y);
    Rigidbody2D* connected = ResolveConnectedRigidbody();
    const Vector2f other = connected != nullptr ? LossyScaleOf(connected) : Vector2f(1.0f, 1.0f);
    definition.localAnchorB = Vector2f(m_ConnectedAnchor.x * other.x, m_ConnectedAnchor.y * other.y);
}

bool AnchoredJoint2D::BeginDefinition(Joint2DDefinition& definition, Joint2DKind kind)
{
    if (!CanCreate())
        return false;
    definition.kind = kind;
    FillAnchors(definition);
    return true;
}

bool AnchoredJoint2D::FillAnchorsAndRestAngle(Joint2DDefinition& definition, const JointReferenceAngle2D& reference)
{
    if (!CanCreate())
        return false;
    b2Body* bodyA = GetOwnBody();
    b2Body* bodyB = GetConnectedBody();
    if (bodyA == nullptr || bodyB == nullptr)
        return false;
    FillAnchors(definition);
    definition.referenceAngle = reference.Get(*bodyA, *bodyB);
    return true;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AnchoredJoint2D)
