#include "Modules/Physics2D/ContactFilter2D.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Objects/GameObject.h"

namespace
{
int32_t LayerOf(Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObject();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}
} // namespace

bool ContactFilter2D::ShouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB) const
{
    // Static and kinematic bodies make no solid contacts with each other.
    if (GetBodyType2D(*GetFixtureBody2D(fixtureA)) != Body2DType::Dynamic &&
        GetBodyType2D(*GetFixtureBody2D(fixtureB)) != Body2DType::Dynamic && !IsFixtureSensor2D(fixtureA) &&
        !IsFixtureSensor2D(fixtureB))
        return false;
    auto* colliderA = static_cast<Collider2D*>(GetFixtureUserData2D(fixtureA));
    auto* colliderB = static_cast<Collider2D*>(GetFixtureUserData2D(fixtureB));
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    if (const Physics2DSettings* settings = GetPhysics2DSettings())
    {
        if (settings->GetIgnoreLayerCollision(LayerOf(*colliderA), LayerOf(*colliderB)))
            return false;
    }
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsIgnoringCollision(colliderA, colliderB);
}
