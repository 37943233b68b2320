// 10,000 vertices (position, normal, tangent) with 4 bones each, skinned once per frame: on the
// GPU by transform feedback on Mesa's OpenGL ES 3.0 device (bone update, queue with the flush
// flag, glFinish so the frame's work is done), against the CPU skinning job on the job
// scheduler, in the same run. "GLCallsPerFlush" counts the GL calls of one bone update and
// flushed pass.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GPUSkinningInfo.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/SkinningRecord.h"
#include "Runtime/Gfx/VBO.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace TransformFeedbackSkinningBench
{
constexpr int kVertices = 10000;
constexpr int kBones = 32;
constexpr int kStride = 40;
constexpr uint32_t kChannels = 1u | 2u | 32u;
constexpr int kFrames = 200;

struct SkinnedMesh
{
    std::vector<float> vertices;
    std::vector<uint32_t> skin; // four weights, then four indices
    std::vector<Matrix4x4f> bones;

    SkinnedMesh()
    {
        for (int v = 0; v < kVertices; ++v)
        {
            const float t = static_cast<float>(v) * 0.001f;
            vertices.insert(vertices.end(), {std::sin(t), t, std::cos(t), 0, 0, 1, 1, 0, 0, 1});
            const float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
            for (float w : weights)
            {
                uint32_t bits;
                std::memcpy(&bits, &w, 4);
                skin.push_back(bits);
            }
            for (int b = 0; b < 4; ++b)
                skin.push_back(static_cast<uint32_t>((v + b * 7) % kBones));
        }
        bones.resize(kBones);
        for (int b = 0; b < kBones; ++b)
            bones[static_cast<size_t>(b)].SetTR(Vector3f(0.01f * b, 0, 0),
                                                AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.05f * b));
    }
};

void BM_SkinOnGPUByTransformFeedback(benchmark::State& state)
{
    ReleaseHostSurfaceGLES();
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    SetSelectedRenderingAPI(3);
    auto* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    if (device == nullptr)
    {
        ReleaseHostSurfaceGLES();
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    SetCurrentGfxDevice(device);
    const SkinnedMesh mesh;
    VBO* target = device->CreateVBO();
    target->PrepareAsFeedbackTarget();
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.channels[1] = ChannelInfo{0, 12, 0, 3};
    data.channels[5] = ChannelInfo{0, 24, 0, 4};
    data.streams[0] = StreamInfo{kChannels, 0, kStride};
    data.buffer = reinterpret_cast<const uint8_t*>(mesh.vertices.data());
    data.bufferSize = static_cast<uint32_t>(mesh.vertices.size() * 4);
    data.vertexCount = kVertices;
    target->UploadVertices(data);
    const uint16_t indices[3] = {0, 1, 2};
    target->UploadIndices(indices, 3);

    GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
    info->SetVertexCount(kVertices);
    info->SetChannelMask(kChannels);
    info->SetStride(kStride);
    info->SetDestVBO(target);
    info->SetBonesPerVertex(4);
    device->UpdateSkinSourceData(info, mesh.vertices.data(), mesh.skin.data(), true);
    const auto frame = [&] {
        device->UpdateSkinBonePoses(info, kBones, mesh.bones.data());
        device->SkinOnGPU(info, true);
        GLES().Finish();
        GetBufferPoolGLES30().AdvanceFrame();
    };
    frame(); // the program is made in the warm-up
    for (auto _ : state)
        frame();
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->UpdateSkinBonePoses(info, kBones, mesh.bones.data());
        device->SkinOnGPU(info, true);
        state.counters["GLCallsPerFlush"] = static_cast<double>(counter.CallCount());
    }
    state.counters["Vertices"] = kVertices;
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(target);
    GetBufferPoolGLES30().DeleteAll();
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
    ReleaseHostSurfaceGLES();
    SetSelectedRenderingAPI(2);
}

void BM_SkinOnCPUByTheSkinningJob(benchmark::State& state)
{
    const SkinnedMesh mesh;
    std::vector<float> destination(mesh.vertices.size());
    JobScheduler scheduler(2, kJobSchedulerGroupCount, -1);
    SkinningRecord record;
    record.bonesPerVertex = 4;
    record.influences = mesh.skin.data();
    record.boneCount = kBones;
    record.sourceVertices = mesh.vertices.data();
    record.destinationVertices = destination.data();
    record.sourceStride = record.destinationStride = kStride;
    record.hasNormals = record.hasTangents = true;
    record.normalOffset = 12;
    record.tangentOffset = 24;
    record.vertexCount = kVertices;
    record.boneMatrices = const_cast<Matrix4x4f*>(mesh.bones.data());
    for (auto _ : state)
    {
        const int32_t group = scheduler.BeginGroup(1);
        scheduler.SubmitJob(group, &SkinningJob, &record, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(destination.data());
    }
    state.counters["Vertices"] = kVertices;
}
} // namespace TransformFeedbackSkinningBench

BENCHMARK(TransformFeedbackSkinningBench::BM_SkinOnGPUByTransformFeedback)
    ->Iterations(TransformFeedbackSkinningBench::kFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TransformFeedbackSkinningBench::BM_SkinOnCPUByTheSkinningJob)
    ->Iterations(TransformFeedbackSkinningBench::kFrames)
    ->Unit(benchmark::kMillisecond);
