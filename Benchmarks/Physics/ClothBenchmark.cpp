// The cloth step before drawing: four 1,000-particle cloths, each in a cloth scene of its own,
// stepped one job per scene on 1, 2 and 4 workers (the step should shorten as workers are
// added). And the cloth renderer's upload of a 1,000-vertex cloth (position, normal, colour,
// uv) set against a plain copy of the same vertex bytes.
#include "Modules/Physics/ClothClasses.h"
#include "Modules/Physics/ClothScenePool.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Renderers/MeshGeometry.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// 32 x 31 quads: 33 x 32 = 1,056 particles.
constexpr int kColumns = 32;
constexpr int kRows = 31;
constexpr int kCloths = 4;

MeshGeometry SheetGeometry()
{
    MeshGeometry geometry;
    geometry.subMeshes.emplace_back();
    for (int z = 0; z <= kRows; ++z)
        for (int x = 0; x <= kColumns; ++x)
        {
            geometry.positions.push_back(Vector3f(x * 0.05f, 0.0f, z * 0.05f));
            geometry.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            geometry.uv.push_back(Vector2f(float(x) / kColumns, float(z) / kRows));
            geometry.colors.push_back(ColorRGBA(200, 100, 50));
        }
    for (int z = 0; z < kRows; ++z)
        for (int x = 0; x < kColumns; ++x)
        {
            const auto i = static_cast<uint16_t>(z * (kColumns + 1) + x);
            const auto row = static_cast<uint16_t>(kColumns + 1);
            geometry.subMeshes[0].insert(geometry.subMeshes[0].end(),
                                         {i, static_cast<uint16_t>(i + row), static_cast<uint16_t>(i + 1),
                                          static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + row),
                                          static_cast<uint16_t>(i + row + 1)});
        }
    return geometry;
}

// The kit cloths straight from the sheet, each in its own scene, writing into buffers of their own.
struct ClothScenes
{
    ClothScenes()
    {
        if (GetDynamicsSDK() == nullptr)
            CreatePhysicsSDK();
        NxPhysicsSDK* sdk = GetDynamicsSDK();
        if (sdk == nullptr)
            return;
        const MeshGeometry sheet = SheetGeometry();
        for (int c = 0; c < kCloths; ++c)
        {
            NxClothMeshDesc meshDesc;
            meshDesc.numVertices = static_cast<uint32_t>(sheet.positions.size());
            meshDesc.points = sheet.positions.data();
            meshDesc.numTriangles = static_cast<uint32_t>(sheet.subMeshes[0].size() / 3);
            meshDesc.triangles = sheet.subMeshes[0].data();
            meshDesc.flags = NX_CLOTH_MESH_16_BIT_INDICES;
            NxMemoryStream bytes;
            NxCookClothMesh(meshDesc, bytes);
            NxScene* scene = sdk->createScene(NxSceneDesc{});
            scene->setTiming(1.0f, 8, NxTimeStepMethod::Variable);
            positions[c].resize(sheet.positions.size());
            NxClothDesc desc;
            desc.clothMesh = sdk->createClothMesh(bytes);
            desc.flags = NX_CLF_GRAVITY | NX_CLF_BENDING;
            desc.meshData.verticesPosBegin = positions[c].data();
            desc.meshData.verticesPosByteStride = 12;
            desc.meshData.maxVertices = static_cast<uint32_t>(positions[c].size());
            scene->createCloth(desc);
            jobs[c] = ClothSceneJob{scene, 0.02f, 1.0f / 60.0f, Vector3f(0.0f, -9.81f, 0.0f)};
        }
    }
    ~ClothScenes()
    {
        for (ClothSceneJob& job : jobs)
            if (job.scene != nullptr)
            {
                NxClothMesh* mesh = job.scene->getCloths()[0]->getClothMesh();
                job.scene->releaseCloth(*job.scene->getCloths()[0]);
                GetDynamicsSDK()->releaseClothMesh(*mesh);
                GetDynamicsSDK()->releaseScene(*job.scene);
            }
    }

    ClothSceneJob jobs[kCloths];
    std::vector<Vector3f> positions[kCloths];
};

void BM_FourClothScenesStepped(benchmark::State& state)
{
    ClothScenes scenes;
    if (scenes.jobs[0].scene == nullptr)
    {
        state.SkipWithError("no physics kit");
        return;
    }
    JobScheduler scheduler(static_cast<int32_t>(state.range(0)), 4, -1);
    for (auto _ : state)
    {
        const int32_t group = scheduler.BeginGroup(kCloths);
        for (ClothSceneJob& job : scenes.jobs)
            scheduler.SubmitJob(group, &StepClothScene, &job, nullptr);
        scheduler.WaitForGroup(group);
    }
    state.counters["particles"] = static_cast<double>(scenes.positions[0].size() * kCloths);
}

// An interactive cloth of the sheet with its renderer on the OpenGL ES 2.0 device; each
// iteration writes and uploads position, normal, colour and uv of all its vertices.
void BM_ClothRendererUpload(benchmark::State& state)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    SetSelectedRenderingAPI(2);
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    if (device == nullptr || (GetDynamicsSDK() == nullptr && !CreatePhysicsSDK()))
    {
        state.SkipWithError("no OpenGL ES context or physics kit");
        return;
    }
    SetCurrentGfxDevice(device);
    // The cloth joins the fixed-update manager when it wakes.
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    if (GetDynamicsScene() == nullptr)
        CreatePhysicsScenes();
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->Reset();
    AssignMeshGeometry(*mesh, SheetGeometry());
    mesh->Awaken(AwakeMode::CreatedFromCode);
    GameObject* gameObject = CreateGameObjectWithComponents("Cloth", "Transform", "InteractiveCloth", "ClothRenderer", nullptr);
    auto& cloth = *static_cast<InteractiveCloth*>(gameObject->FindComponentExact(InteractiveCloth::kClassID));
    auto& renderer = *static_cast<ClothRenderer*>(gameObject->FindComponentExact(ClothRenderer::kClassID));
    cloth.SetMesh(PPtr<Mesh>(mesh->GetInstanceID()));
    cloth.Create();
    constexpr uint32_t kChannels = ClothRenderer::kPositionChannel | ClothRenderer::kNormalChannel |
                                   ClothRenderer::kColorChannel | ClothRenderer::kUV0Channel;
    renderer.UpdateVertexBuffer(kChannels);
    for (auto _ : state)
        renderer.UpdateVertexBuffer(kChannels);
    const int64_t bytes = static_cast<int64_t>(cloth.GetRenderVertexCount()) * (12 + 12 + 4 + 8);
    state.SetBytesProcessed(state.iterations() * bytes);
    DestroyObjectChecked(gameObject, true);
    DestroyObjectChecked(mesh, true);
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}

// The same vertex bytes copied with memcpy: what the upload is set against.
void BM_CopyOfTheClothVertexBytes(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>((kColumns + 1) * (kRows + 1)) * (12 + 12 + 4 + 8);
    std::vector<uint8_t> source(bytes, 7), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
} // namespace

BENCHMARK(BM_FourClothScenesStepped)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClothRendererUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOfTheClothVertexBytes)->Unit(benchmark::kMicrosecond);
