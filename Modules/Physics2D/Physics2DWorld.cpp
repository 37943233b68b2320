#include "Modules/Physics2D/Physics2DWorld.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DManager.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"

#include <new>

namespace
{
// The module's single record; the manager holds the contact filter and listener the world reports
// to.
struct Physics2DWorldRecord
{
    Physics2DManager* manager = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
};

Physics2DWorldRecord g_World;

// The hooks reach the manager only through the module interface it is published as.
void Physics2DFixedStepHook()
{
    if (IPhysics2D* physics = g_World.manager)
        physics->Step();
}

void Physics2DInterpolationHook()
{
    if (IPhysics2D* physics = g_World.manager)
        physics->Interpolate();
}
} // namespace

void CreatePhysics2DWorld()
{
    // The engine started again in the same process after a clean-up makes a fresh world; a second
    // start without one keeps the world it has.
    if (g_World.manager == nullptr)
    {
        void* storage = MemoryAllocate(sizeof(Physics2DManager), alignof(Physics2DManager), kMemPhysics,
                                       kAllocateOptionNone, __FILE__, __LINE__);
        g_World.manager = new (storage) Physics2DManager();
        // Stands until the settings are awakened and bring their own gravity.
        g_World.world = CreateWorld2D(Vector2f(0.0f, -9.81f));
        Body2DDefinition ground;
        ground.type = Body2DType::Static;
        g_World.groundBody = CreateBody2D(*g_World.world, ground);
        // Fixtures made from now on take the tunables last applied.
        ApplySolverTunables2D(g_World.world, GetAppliedSolverTunables2D());
        SetWorldContactEvents2D(*g_World.world, &g_World.manager->GetContactEvents());
    }
    SetIPhysics2D(g_World.manager);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedStep = &Physics2DFixedStepHook;
    hooks.physics2DInterpolation = &Physics2DInterpolationHook;
}

void DestroyPhysics2DWorld()
{
    if (g_World.manager == nullptr)
        return;
    DestroyWorld2D(g_World.world);
    g_World.world = nullptr;
    g_World.groundBody = nullptr;
    SetIPhysics2D(nullptr);
    g_World.manager->~Physics2DManager();
    MemoryFree(g_World.manager, kMemPhysics);
    g_World.manager = nullptr;
}

Physics2DManager* GetPhysics2DManager()
{
    return g_World.manager;
}

b2World* GetPhysics2DWorld()
{
    return g_World.world;
}

b2Body* GetPhysics2DGroundBody()
{
    return g_World.groundBody;
}
