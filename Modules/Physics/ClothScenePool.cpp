#include "Modules/Physics/ClothScenePool.h"

#include "Modules/Physics/Cloth.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Physics/SkinnedCloth.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"

#include <algorithm>

namespace
{
std::vector<NxScene*> s_ClothScenes;
constexpr size_t kMaxClothScenes = 32;

NxScene* CreateClothScene()
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxScene* scene = sdk->createScene(NxSceneDesc{});
    if (scene == nullptr)
        return nullptr;
    scene->setGravity(NxVec3{0.0f, -9.81f, 0.0f});
    scene->setTiming(1.0f, 8, NxTimeStepMethod::Variable);
    return scene;
}
} // namespace

std::vector<NxScene*>& GetClothScenePool()
{
    return s_ClothScenes;
}

void DetachClothsOfScene(NxScene& scene)
{
    while (scene.getNbCloths() != 0)
    {
        NxCloth* cloth = scene.getCloths()[scene.getNbCloths() - 1];
        if (auto* owner = static_cast<Cloth*>(cloth->userData); owner != nullptr && owner->GetKitCloth() == cloth)
            owner->ReleaseCloth();
        else
            scene.releaseCloth(*cloth);
    }
}

void ResetClothScenePool(int processorCount)
{
    NxPhysicsSDK* sdk = GetDynamicsSDK();
    for (NxScene*& scene : s_ClothScenes)
    {
        if (scene != nullptr && sdk != nullptr)
        {
            DetachClothsOfScene(*scene);
            sdk->releaseScene(*scene);
        }
        scene = nullptr;
    }
    const size_t size = processorCount < 2 ? 1 : std::min(static_cast<size_t>(processorCount) * 4, kMaxClothScenes);
    s_ClothScenes.assign(size, nullptr);
}

NxScene* FindClothScene()
{
    NxScene* best = nullptr;
    uint32_t bestLoad = 0;
    for (NxScene*& scene : s_ClothScenes)
    {
        if (scene == nullptr)
            return scene = CreateClothScene();
        if (scene->getNbCloths() == 0)
            return scene;
        uint32_t load = 0;
        for (uint32_t i = 0; i < scene->getNbCloths(); ++i)
            load += scene->getCloths()[i]->getNumberOfParticles();
        if (load == 0)
            return scene;
        if (best == nullptr || load < bestLoad)
        {
            best = scene;
            bestLoad = load;
        }
    }
    return best;
}

void* StepClothScene(void* data)
{
    const auto& job = *static_cast<const ClothSceneJob*>(data);
    NxScene& scene = *job.scene;
    if (!(job.frameTime > 0.0f))
        return nullptr;
    const float k = job.fixedDeltaTime / job.frameTime;
    scene.setGravity(NxVec3{job.gravity.x * k, job.gravity.y * k, job.gravity.z * k});
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i)
    {
        NxCloth& cloth = *scene.getCloths()[i];
        const NxVec3 a = cloth.getExternalAcceleration();
        cloth.setExternalAcceleration(NxVec3{a.x * k, a.y * k, a.z * k});
    }
    scene.simulate(job.frameTime);
    scene.flushStream();
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    for (uint32_t i = 0; i < scene.getNbCloths(); ++i)
        if (auto* owner = static_cast<Cloth*>(scene.getCloths()[i]->userData);
            owner != nullptr && owner->GetClassID() == SkinnedCloth::kClassID)
            static_cast<SkinnedCloth*>(owner)->WriteBackResults();
    return nullptr;
}
