#include "Modules/Physics/PhysicsWorld.h"

#include "Modules/Physics/CharacterController.h"
#include "Modules/Physics/Joint.h"
#include "Modules/Physics/ClothScenePool.h"

#include "Modules/Physics/ErrorStream.h"
#include "Modules/Physics/PhysicsKitAllocator.h"
#include "Modules/Physics/PhysicsReports.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

#include <new>

namespace
{
ErrorStream g_PhysicsErrorStream;
PhysicsKitAllocator g_PhysicsKitAllocator;
NxPhysicsSDK* g_PhysicsSDK = nullptr;
NxScene* g_MainScene = nullptr;
NxScene* g_InactiveActorScene = nullptr;

// Contact reports by actor group: group 0 asks for none, 1 for touch start and end, 2 also
// for touches that go on.
constexpr uint32_t kActorGroupReports[3] = {0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH,
                                            NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH};
// Colliders that must never touch each other share this group.
constexpr uint16_t kSelfIgnoringGroup = 3;
constexpr uint32_t kSecondSceneMaterialFlags = 16;

template <class T>
T* NewReport()
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
    return new (storage) T();
}

template <class T>
void DeleteReport(T* report)
{
    if (report == nullptr)
        return;
    report->~T();
    MemoryFree(report, kMemPhysics);
}

NxSceneDesc PhysicsSceneDesc()
{
    NxSceneDesc desc;
    desc.gravity = NxVec3{0.0f, 0.0f, 0.0f};
    return desc;
}

NxMaterialDesc ZeroMaterialDesc()
{
    NxMaterialDesc desc;
    desc.dirOfAnisotropy = NxVec3{1.0f, 0.0f, 0.0f};
    return desc;
}
} // namespace

NxPhysicsSDK* GetDynamicsSDK()
{
    return g_PhysicsSDK;
}

NxScene* GetDynamicsScene()
{
    return g_MainScene;
}

NxScene* GetInactiveActorScene()
{
    return g_InactiveActorScene;
}

NxUserOutputStream& GetPhysicsErrorStream()
{
    return g_PhysicsErrorStream;
}

NxUserAllocator& GetPhysicsKitAllocator()
{
    return g_PhysicsKitAllocator;
}

bool CreatePhysicsSDK()
{
    g_PhysicsSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &g_PhysicsKitAllocator, &g_PhysicsErrorStream);
    if (g_PhysicsSDK == nullptr)
    {
        ReportLogMessage("Couldn't load physics", 0, __FILE__, __LINE__, kLogModeError, 0);
        return false;
    }
    if (!NxInitCooking(&g_PhysicsKitAllocator, &g_PhysicsErrorStream))
        ReportLogMessage("Couldn't load physics ", 0, __FILE__, __LINE__, kLogModeError, 0);
    return true;
}

void CreatePhysicsScenes()
{
    if (g_PhysicsSDK == nullptr)
        return;
    const NxSceneDesc desc = PhysicsSceneDesc();
    if (g_InactiveActorScene == nullptr)
        g_InactiveActorScene = g_PhysicsSDK->createScene(desc);
    g_MainScene = g_PhysicsSDK->createScene(desc);
    if (g_MainScene == nullptr)
        return;
    g_MainScene->setGravity(NxVec3{0.0f, -9.81f, 0.0f});
    g_MainScene->setTiming(1.0f, 8, NxTimeStepMethod::Variable);
    for (uint16_t i = 0; i < 3; ++i)
    {
        for (uint16_t j = 0; j < 3; ++j)
            g_MainScene->setActorGroupPairFlags(i, j, kActorGroupReports[i] | kActorGroupReports[j]);
    }
    g_MainScene->setGroupCollisionFlag(kSelfIgnoringGroup, kSelfIgnoringGroup, false);
    NxMaterialDesc material = ZeroMaterialDesc();
    g_MainScene->createMaterial(material);
    material.flags = kSecondSceneMaterialFlags;
    g_MainScene->createMaterial(material);
    ResetClothScenePool(QueryProcessorCount());
}

void InstallPhysicsReports()
{
    if (g_MainScene == nullptr)
        return;
    g_MainScene->setUserTriggerReport(NewReport<TriggerMessage>());
    g_MainScene->setUserContactReport(NewReport<ContactMessage>());
    g_MainScene->setUserNotify(NewReport<BrokenJointMessage>());
}

void RemovePhysicsReports()
{
    if (g_MainScene == nullptr)
        return;
    NxUserTriggerReport* trigger = g_MainScene->getUserTriggerReport();
    g_MainScene->setUserTriggerReport(nullptr);
    DeleteReport(static_cast<TriggerMessage*>(trigger));
    NxUserContactReport* contact = g_MainScene->getUserContactReport();
    g_MainScene->setUserContactReport(nullptr);
    DeleteReport(static_cast<ContactMessage*>(contact));
    NxUserNotify* notify = g_MainScene->getUserNotify();
    g_MainScene->setUserNotify(nullptr);
    DeleteReport(static_cast<BrokenJointMessage*>(notify));
}

void ReleaseMainPhysicsScene()
{
    if (g_PhysicsSDK == nullptr || g_MainScene == nullptr)
        return;
    // The scene takes its joints and actors with it: nothing may keep them.
    ReleaseAllCharacterControllers();
    ForgetAllKitJoints();
    DetachClothsOfScene(*g_MainScene);
    g_PhysicsSDK->releaseScene(*g_MainScene);
    g_MainScene = nullptr;
}

void ReleasePhysicsWorld()
{
    if (g_PhysicsSDK == nullptr)
        return;
    RemovePhysicsReports();
    ReleaseMainPhysicsScene();
    ResetClothScenePool(0);
    GetClothScenePool().clear();
    if (g_InactiveActorScene != nullptr)
        g_PhysicsSDK->releaseScene(*g_InactiveActorScene);
    g_InactiveActorScene = nullptr;
    NxCloseCooking();
    NxReleasePhysicsSDK(g_PhysicsSDK);
    g_PhysicsSDK = nullptr;
}
