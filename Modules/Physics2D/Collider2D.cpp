#include "Modules/Physics2D/Collider2D.h"

#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>

namespace
{
// A reset material's values, for colliders whose material and the settings' default are missing.
constexpr float kFallbackFriction = 0.4f;
constexpr float kFallbackBounciness = 0.0f;
constexpr int32_t kRebuildingTransformBits = kPositionChanged | kRotationChanged | kScaleChanged;

void OnTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Collider2D*>(receiver)->OnTransformChanged(payload.value.intValue);
}

void OnLayersChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Collider2D*>(receiver)->OnLayersChanged();
}

// The part of a rotation about the world Z axis, as a rotation.
Quaternionf RotationAboutZOf(const Quaternionf& rotation)
{
    const float angle = 2.0f * std::atan2(rotation.z, rotation.w);
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

// The rigid body on the game object when it can carry fixtures now.
Rigidbody2D* QualifyingRigidbody(GameObject& gameObject, const Rigidbody2D* ignore)
{
    auto* body = static_cast<Rigidbody2D*>(gameObject.FindComponentExact(Rigidbody2D::kClassID));
    if (body == nullptr || body == ignore || !gameObject.IsActiveInHierarchy() || body->GetBody() == nullptr)
        return nullptr;
    return body;
}

const PhysicsMaterial2D* ResolveMaterial(PPtr<PhysicsMaterial2D> reference)
{
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    if (object == nullptr || object->GetClassID() != PhysicsMaterial2D::kClassID)
        return nullptr;
    return static_cast<const PhysicsMaterial2D*>(object);
}

Rigidbody2D* RigidbodyOfBody(b2Body* body)
{
    if (body == nullptr || GetBodyType2D(*body) == Body2DType::Static)
        return nullptr;
    return static_cast<Rigidbody2D*>(GetBodyUserData2D(*body));
}
} // namespace

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Collider2D::~Collider2D()
{
    // Objects deleted without a deactivation (the engine's shutdown) leave no fixture behind that
    // names them, while the world stands.
    if (!m_Fixtures.empty() && GetPhysics2DWorld() != nullptr)
        DestroyFixtures(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ForgetColliderContacts(*this);
    m_Fixtures.Clear();
}

void Collider2D::RegisterClassCallbacks()
{
    ClassRegistration<Collider2D>::RegisterClassCallbacks(&Collider2D::InitializeClass);
}

void Collider2D::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChangedMessage, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &OnLayersChangedMessage, kOnLayersChanged.parameterKind);
}

void Collider2D::Reset()
{
    Base::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

bool Collider2D::IsActiveAndHasGameObject()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

float Collider2D::GetDepth()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

void Collider2D::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    const int32_t bits = static_cast<int32_t>(mode);
    // Managers made from code, objects made from code and the rebuilding mode start afresh; a
    // load keeps what the registration built.
    constexpr int32_t kRebuildingAwakeMode = 16;
    const bool rebuilds = bits == static_cast<int32_t>(AwakeMode::ManagerFromCode) ||
                          bits == static_cast<int32_t>(AwakeMode::CreatedFromCode) || bits == kRebuildingAwakeMode;
    if (rebuilds && IsActiveAndHasGameObject())
        Recreate(bits == kRebuildingAwakeMode, nullptr);
}

void Collider2D::Deactivate(int32_t mode)
{
    Base::Deactivate(mode);
    DestroyFixtures(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        manager->ForgetColliderContacts(*this);
        manager->RemoveIgnoredPairs(*this);
    }
}

void Collider2D::AddToManager()
{
    if (m_Fixtures.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

void Collider2D::Recreate(bool rebuilding, const Rigidbody2D* ignore)
{
    if (!IsActiveAndHasGameObject())
    {
        DestroyFixtures(false);
        return;
    }
    DestroyFixtures(rebuilding && GetEnabled());
    if (GetEnabled())
        Create(ignore);
}

void Collider2D::DestroyFixtures(bool rebuilding)
{
    if (m_Fixtures.empty())
    {
        m_Fixtures.Clear();
        return;
    }
    // Before the library ends the fixtures' contacts, so that the ends find the records marked.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->MarkColliderContacts(*this, rebuilding);
    b2Body* body = GetFixtureBody2D(*m_Fixtures[0]);
    if (GetBodyType2D(*body) == Body2DType::Static)
        body = GetPhysics2DGroundBody();
    for (b2Fixture* fixture : m_Fixtures)
        DestroyFixture2D(*body, fixture);
    m_Fixtures.Clear();
    if (Rigidbody2D* rigidbody = RigidbodyOfBody(body))
        rigidbody->UpdateMassData();
}

void Collider2D::CreateFixtures(b2Body& body, const Shape2D* shapes, int32_t count)
{
    if (!IsActiveAndHasGameObject() || !GetEnabled() || count <= 0)
        return;
    Fixture2DDefinition definition;
    definition.friction = kFallbackFriction;
    definition.restitution = kFallbackBounciness;
    const PhysicsMaterial2D* material = ResolveMaterial(m_Material);
    if (material == nullptr)
    {
        if (const Physics2DSettings* settings = GetPhysics2DSettings())
            material = ResolveMaterial(settings->GetDefaultMaterial());
    }
    if (material != nullptr)
    {
        definition.friction = material->GetFriction();
        definition.restitution = material->GetBounciness();
    }
    definition.sensor = m_IsTrigger;
    definition.userData = this;
    m_Fixtures.Reserve(m_Fixtures.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (b2Fixture* fixture = CreateShapeFixture2D(body, shapes[i], definition))
            m_Fixtures.push_back(fixture);
    }
    if (Rigidbody2D* rigidbody = RigidbodyOfBody(&body))
        rigidbody->UpdateMassData();
}

b2Body* Collider2D::FindAttachedBody(const Rigidbody2D* ignore, Matrix4x4f& colliderToBody)
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        colliderToBody.SetIdentity();
        return GetPhysics2DGroundBody();
    }
    const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();

    if (Rigidbody2D* own = QualifyingRigidbody(*gameObject, ignore))
    {
        // The body sits at the collider's position and turns with its Z angle; only the rest of
        // the transform is baked in.
        Matrix4x4f withoutTranslation = localToWorld;
        withoutTranslation.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        Matrix4x4f unturn;
        unturn.SetTRInverse(Vector3f(0.0f, 0.0f, 0.0f), RotationAboutZOf(transform->GetRotation()));
        colliderToBody = unturn * withoutTranslation;
        return own->GetBody();
    }
    for (Transform* ancestor = transform->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        GameObject* owner = ancestor->GetGameObject();
        if (owner == nullptr)
            continue;
        if (Rigidbody2D* body = QualifyingRigidbody(*owner, ignore))
        {
            Matrix4x4f toBody;
            toBody.SetTRInverse(ancestor->GetPosition(), RotationAboutZOf(ancestor->GetRotation()));
            colliderToBody = toBody * localToWorld;
            return body->GetBody();
        }
    }
    colliderToBody = localToWorld;
    return GetPhysics2DGroundBody();
}

Vector2f Collider2D::ToBody(const Matrix4x4f& m, const Vector2f& point)
{
    return Vector2f(m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 3),
                    m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 3));
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    return RigidbodyOfBody(GetFixtureBody2D(*m_Fixtures[0]));
}

bool Collider2D::OverlapPoint(const Vector2f& point)
{
    if (m_Fixtures.empty() || !IsActiveAndHasGameObject())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
    {
        if (FixtureTestPoint2D(*fixture, point))
            return true;
    }
    return false;
}

void Collider2D::OnTransformChanged(int32_t mask)
{
    if (!IsAddedToManager())
        return;
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetColliderTransformMessagesEnabled())
        return;
    if ((mask & kParentChanged) != 0 &&
        GetAttachedRigidbody() != FindAttachedRigidbody2D(GetGameObject(), nullptr))
    {
        Recreate(true, nullptr);
        return;
    }
    if ((mask & kRebuildingTransformBits) != 0)
        Recreate(true, nullptr);
}

void Collider2D::OnLayersChanged()
{
    // Every piece of a polygon is filtered anew, not only the first.
    for (b2Fixture* fixture : m_Fixtures)
        RefilterFixture2D(*fixture);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Collider2D)
