#pragma once

class Physics2DManager;
class b2Body;
class b2World;

// The module's one world: the manager, the Box2D world and its static ground body exist from
// the settings class's start-up to its clean-up.
void CreatePhysics2DWorld();
void DestroyPhysics2DWorld();
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
