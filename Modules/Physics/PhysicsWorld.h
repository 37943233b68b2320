#pragma once

// The module-wide physics state: the kit SDK, the main scene every active actor lives in and
// the scene that parks the actors of inactive rigidbodies. Made by the manager's class
// start-up, gone after its clean-up; the SDK is null when the kit did not start.

class NxPhysicsSDK;
class NxScene;
class NxUserAllocator;
class NxUserOutputStream;

NxPhysicsSDK* GetDynamicsSDK();
NxScene* GetDynamicsScene();
NxScene* GetInactiveActorScene();
NxUserOutputStream& GetPhysicsErrorStream();
NxUserAllocator& GetPhysicsKitAllocator();

// Creates the SDK with the allocator and error stream; false (with "Couldn't load physics"
// logged) when the kit refuses. Starts cooking after it.
bool CreatePhysicsSDK();
// The inactive-actor scene first when it does not exist yet, then a new main scene.
void CreatePhysicsScenes();
void InstallPhysicsReports();
void RemovePhysicsReports();
// Releases the main scene only (a rebuild keeps the parked one).
void ReleaseMainPhysicsScene();
// Releases both scenes and the SDK.
void ReleasePhysicsWorld();
