// libFuzzer driver for the binary read of the 2D colliders (box, circle, edge and polygon, with
// the collider fields they share): any bytes read as each must end within the input with at most
// a logged corruption message and write and read back to the same bytes. Each read collider is
// then put on an active game object, sanitised, and its fixtures built, asked for points and
// rays, and destroyed: no shape of any numbers may fault, reach the world with non-finite
// vertices, or leave a fixture behind.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CircleCollider2D.h"
#include "Modules/Physics2D/EdgeCollider2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/PolygonCollider2D.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cmath>

namespace
{
GameObject* g_Holder = nullptr;

template <class T>
void BuildFixtures(const uint8_t* data, size_t size)
{
    T* collider = fuzz_component_holder::ReadOntoHolder<T>(*g_Holder, data, size);

    b2Body* ground = GetPhysics2DGroundBody();
    for (const b2Fixture* fixture : collider->GetFixtures())
    {
        const Shape2D shape = GetFixtureShape2D(*fixture);
        for (int32_t i = 0; i < shape.vertexCount; ++i)
        {
            if (!std::isfinite(shape.vertices[i].x) || !std::isfinite(shape.vertices[i].y))
                __builtin_trap();
        }
        if (!std::isfinite(shape.radius))
            __builtin_trap();
    }
    collider->OverlapPoint(Vector2f(0.0f, 0.0f));
    Physics2DManager& manager = *GetPhysics2DManager();
    DynamicArray<RaycastHit2D> hits(kMemTempAlloc);
    manager.RaycastSegment(Vector2f(-3.0f, -2.0f), Vector2f(3.0f, 2.5f), -1, hits, -1.0f, 1.0f);
    manager.GetRayIntersectionAll(Vector3f(0.25f, 0.5f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f), -1, hits,
                                  std::numeric_limits<float>::infinity());

    collider->SetEnabled(false);
    if (!collider->GetFixtures().empty() || GetFixtureCount2D(*ground) != 0)
        __builtin_trap();
    g_Holder->RemoveComponentAtIndex(g_Holder->GetComponentCount() - 1);
    DeleteObject(collider);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    fuzz_component_holder::RegisterClassesOnce();
    g_Holder = fuzz_component_holder::MakeGameObjectWithTransform(Vector3f(0.0f, 0.0f, 0.0f));
    g_Holder->SetActive(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<BoxCollider2D>(data, size);
    fuzz_object_read::ReadWriteRead<CircleCollider2D>(data, size);
    fuzz_object_read::ReadWriteRead<EdgeCollider2D>(data, size);
    fuzz_object_read::ReadWriteRead<PolygonCollider2D>(data, size);
    BuildFixtures<BoxCollider2D>(data, size);
    BuildFixtures<CircleCollider2D>(data, size);
    BuildFixtures<EdgeCollider2D>(data, size);
    BuildFixtures<PolygonCollider2D>(data, size);
    return 0;
}
