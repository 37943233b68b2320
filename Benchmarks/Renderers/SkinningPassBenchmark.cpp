// The frame's skinning pass over 100 visible skinned renderers of 2,000 four-bone vertices
// (positions and normals) against the bare kernel over the same vertices, one after another on
// one thread. The pass on one worker is to stay within 1.2x of the kernel; on 1, 2, 4, 7 and 14
// workers side by side in one run it is never to be slower on more workers. "allocations/record" counts the allocations of
// the "Skinning" label per skinned renderer: 1 (the record's matrices and weights).
#include "Benchmarks/Support/BenchWorkerCounts.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
constexpr int kRenderers = 100;
constexpr int kVertices = 2000;
constexpr int kBones = 8;

std::atomic<int64_t> g_SkinningAllocations{0};
void CountSkinningAllocation(size_t, MemoryLabel label)
{
    if (label == kMemSkinning)
        g_SkinningAllocations.fetch_add(1, std::memory_order_relaxed);
}

struct SkinningScene
{
    RecordingGfxDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    Mesh* mesh = nullptr;
    std::vector<Object*> objects;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<Transform*> bones;
    BenchSchedulers schedulers;
    JobScheduler& Workers(int32_t count) { return schedulers.Workers(count); }

    SkinningScene()
    {
        SetCurrentGfxDevice(&device);
        mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        MeshGeometry geometry;
        std::vector<BoneInfluence> skin;
        for (int v = 0; v < kVertices; ++v)
        {
            const float f = static_cast<float>(v);
            geometry.positions.emplace_back(f * 0.01f, f * 0.02f, 1.0f);
            geometry.normals.emplace_back(0.0f, 1.0f, 0.0f);
            BoneInfluence influence;
            for (int b = 0; b < 4; ++b)
            {
                influence.weight[b] = 0.25f;
                influence.boneIndex[b] = (v + b * 3) % kBones;
            }
            skin.push_back(influence);
        }
        std::vector<uint16_t> indices;
        for (uint16_t v = 0; v + 2 < kVertices; v += 3)
            indices.insert(indices.end(), {v, uint16_t(v + 1), uint16_t(v + 2)});
        geometry.subMeshes.push_back(indices);
        mesh->GetSkin() = skin;
        mesh->GetBindPoses().assign(kBones, Matrix4x4f());
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        std::vector<PPtr<Transform>> bonePointers;
        for (int b = 0; b < kBones; ++b)
        {
            Transform* bone = NewUnawakenedEngineObject<Transform>();
            bone->SetLocalPosition(Vector3f(static_cast<float>(b), 0.5f, 0.0f));
            bones.push_back(bone);
            objects.push_back(bone);
            bonePointers.emplace_back(bone);
        }
        for (int r = 0; r < kRenderers; ++r)
        {
            auto* gameObject = NewUnawakenedEngineObject<GameObject>();
            auto* transform = NewUnawakenedEngineObject<Transform>();
            auto* renderer = NewUnawakenedEngineObject<SkinnedMeshRenderer>();
            gameObject->AddComponentEntry(transform);
            gameObject->AddComponentEntry(renderer);
            gameObject->SetActive(true);
            renderer->SetQuality(4);
            renderer->SetMesh(PPtr<Mesh>(mesh));
            renderer->SetBones(bonePointers);
            renderer->HandleBecameVisible();
            renderers.push_back(renderer);
            objects.insert(objects.end(), {renderer, transform, gameObject});
        }
    }
    ~SkinningScene()
    {
        for (Object* object : objects)
            DeleteObject(object);
        DeleteObject(mesh);
        device.SetSkinningJobScheduler(nullptr);
        SetCurrentGfxDevice(previous);
    }
};

SkinningScene& Scene()
{
    static SkinningScene scene;
    return scene;
}

void RunPass(benchmark::State& state, JobScheduler& scheduler)
{
    SkinningScene& scene = Scene();
    scene.device.SetSkinningJobScheduler(&scheduler);
    SkinnedMeshRenderer::SkinAllForPass(1);
    g_SkinningAllocations = 0;
    SetAllocationObserver(&CountSkinningAllocation);
    for (auto _ : state)
    {
        SkinnedMeshRenderer::SkinAllForPass(1);
        benchmark::ClobberMemory();
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations/record"] = static_cast<double>(g_SkinningAllocations.load()) /
                                           static_cast<double>(std::max<int64_t>(state.iterations(), 1) * kRenderers);
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRenderers * kVertices);
}

void BM_SkinningPassOnWorkers(benchmark::State& state)
{
    RunPass(state, Scene().Workers(static_cast<int32_t>(state.range(0))));
}
BENCHMARK(BM_SkinningPassOnWorkers)
    ->Apply(BenchWorkerCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The kernel alone: the same 100 x 2,000 vertices with one palette, on this thread.
void BM_SkinningKernelAlone(benchmark::State& state)
{
    SkinningScene& scene = Scene();
    const VertexData& data = scene.mesh->GetVertexData();
    const uint8_t* source = data.GetDataPtr() + data.GetStream(0).offset;
    const size_t bytes = static_cast<size_t>(data.GetStream(0).stride) * kVertices;
    std::vector<Matrix4x4f> palette(kBones);
    for (int b = 0; b < kBones; ++b)
        palette[static_cast<size_t>(b)] = scene.bones[static_cast<size_t>(b)]->GetLocalToWorldMatrix();
    std::vector<uint8_t> out(bytes * kRenderers);
    const SkinVerticesFunction kernel = SelectSkinVertices(4, true, false);
    for (auto _ : state)
    {
        for (int r = 0; r < kRenderers; ++r)
            kernel(palette.data(), source, source + bytes, scene.mesh->GetSkinInfluences(4), out.data() + bytes * r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRenderers * kVertices);
}
BENCHMARK(BM_SkinningKernelAlone)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
