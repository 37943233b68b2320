#pragma once

// Colliders on game objects of the 2D test scene, and their fixtures read back in body space.
#include "Tests/Physics2D/Physics2DTestFixture.h"

#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CircleCollider2D.h"
#include "Modules/Physics2D/EdgeCollider2D.h"
#include "Modules/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

inline Quaternionf TurnAbout(const Vector3f& axis, float degrees)
{
    const float half = degrees * 0.017453292f * 0.5f;
    return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
}

// The box around every vertex (a circle's centre, grown by its radius) of a collider's fixtures.
struct FixtureBounds
{
    Vector2f min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2f max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
};

inline FixtureBounds BoundsOfFixtures(const Collider2D& collider)
{
    FixtureBounds bounds;
    for (const b2Fixture* fixture : collider.GetFixtures())
    {
        const Shape2D shape = GetFixtureShape2D(*fixture);
        const float grow = shape.kind == Shape2DKind::Circle ? shape.radius : 0.0f;
        for (int32_t i = 0; i < shape.vertexCount; ++i)
        {
            bounds.min = Vector2f(std::min(bounds.min.x, shape.vertices[i].x - grow), std::min(bounds.min.y, shape.vertices[i].y - grow));
            bounds.max = Vector2f(std::max(bounds.max.x, shape.vertices[i].x + grow), std::max(bounds.max.y, shape.vertices[i].y + grow));
        }
    }
    return bounds;
}

class Collider2DTest : public Physics2DTest
{
protected:
    template <class T>
    T& AddCollider(GameObject& gameObject, const char* className)
    {
        Component* component = AddComponentByName(gameObject, className, nullptr);
        EXPECT_NE(component, nullptr);
        return *static_cast<T*>(component);
    }

    BoxCollider2D& AddBox(GameObject& gameObject, const Vector2f& size = Vector2f(1.0f, 1.0f),
                          const Vector2f& center = Vector2f(0.0f, 0.0f))
    {
        auto& box = AddCollider<BoxCollider2D>(gameObject, "BoxCollider2D");
        box.SetSize(size);
        box.SetCenter(center);
        box.Recreate(true, nullptr);
        return box;
    }

    PolygonCollider2D& AddPolygon(GameObject& gameObject, const std::vector<std::vector<Vector2f>>& paths)
    {
        auto& polygon = AddCollider<PolygonCollider2D>(gameObject, "PolygonCollider2D");
        Polygon2D& poly = polygon.GetPolygonForWriting();
        poly.SetPathCount(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            poly.SetPath(static_cast<int32_t>(i), paths[i].data(), paths[i].size());
        polygon.Recreate(true, nullptr);
        return polygon;
    }

    static b2Body* BodyOf(const Collider2D& collider)
    {
        return collider.GetFixtures().empty() ? nullptr : GetFixtureBody2D(*collider.GetFixtures()[0]);
    }
};
