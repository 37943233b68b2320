// Meshes: reading a large vertex block against a plain copy of the same bytes, the batch
// transform's kernel path against its general loop, and asking an unchanged mesh for its
// vertex buffer (which must allocate nothing).
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kVertexCount = 60000;

Mesh* MakeLargeMesh()
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    MeshGeometry geometry;
    for (uint32_t v = 0; v < kVertexCount; ++v)
    {
        const float f = static_cast<float>(v);
        geometry.positions.emplace_back(f, f * 0.5f, -f);
        geometry.normals.emplace_back(0.0f, 1.0f, 0.0f);
        geometry.colors.emplace_back(static_cast<uint8_t>(v), 0, 0, 255);
        geometry.uv.emplace_back(f * 0.001f, 0.5f);
    }
    geometry.subMeshes.push_back({0, 1, 2});
    AssignMeshGeometry(*mesh, geometry);
    return mesh;
}

std::vector<uint8_t> VertexDataBytes(VertexData& data)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    writer.Transfer(data, "m_VertexData");
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    bytes.resize(bytes.size() + 4);
    return bytes;
}

// The vertex block of a 60,000-vertex mesh (position, normal, colour, UV: 36 bytes a vertex)
// read by the vertex data reader: records, layout, allocation and the block.
void BM_ReadVertexBlock(benchmark::State& state)
{
    Mesh* mesh = MakeLargeMesh();
    std::vector<uint8_t> bytes = VertexDataBytes(mesh->GetVertexData());
    const uint64_t size = bytes.size() - 4;
    VertexData target;
    for (auto _ : state)
    {
        uint8_t* block = bytes.data();
        MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
        BinaryReadTransfer reader(0);
        reader.GetCache().InitRead(cacher, 0, size);
        ReadVertexData(target, reader);
        reader.GetCache().End();
        benchmark::DoNotOptimize(target.GetDataPtr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mesh->GetVertexData().GetDataSize());
    DeleteObject(mesh);
}
BENCHMARK(BM_ReadVertexBlock);

// What the read is measured against: a block of the same size allocated and filled by memcpy.
void BM_MemcpyVertexBlock(benchmark::State& state)
{
    Mesh* mesh = MakeLargeMesh();
    const uint32_t size = mesh->GetVertexData().GetDataSize();
    const uint8_t* source = mesh->GetVertexData().GetDataPtr();
    for (auto _ : state)
    {
        void* block = MemoryAllocate(size + 16, 32, kMemVertexData, 0, "", __LINE__);
        std::memcpy(block, source, size);
        benchmark::DoNotOptimize(block);
        MemoryFree(block, kMemVertexData);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    DeleteObject(mesh);
}
BENCHMARK(BM_MemcpyVertexBlock);

BatchVertexSource SourcesOf(const VertexData& data)
{
    BatchVertexSource sources;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const StridedChannel<uint8_t> channel = data.ChannelBegin<uint8_t>(c);
        sources.channels[c] = channel.pointer;
        sources.strides[c] = static_cast<int>(channel.stride);
    }
    return sources;
}

void TransformBenchmark(benchmark::State& state, bool kernel)
{
    Mesh* mesh = MakeLargeMesh();
    const BatchVertexSource sources = SourcesOf(mesh->GetVertexData());
    constexpr uint32_t kBatchVertices = 300; // a typical small batched mesh
    std::vector<uint8_t> out(kBatchVertices * 40);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    matrix[0] = 0.8f;
    matrix[1] = 0.6f;
    matrix[4] = -0.6f;
    matrix[5] = 0.8f;
    for (auto _ : state)
    {
        if (kernel)
            TransformVertices(sources, out.data(), matrix, kBatchVertices, false);
        else
            TransformVerticesGeneral(sources, out.data(), matrix, kBatchVertices);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatchVertices);
    DeleteObject(mesh);
}

void BM_TransformVerticesKernel(benchmark::State& state)
{
    TransformBenchmark(state, true);
}
BENCHMARK(BM_TransformVerticesKernel);

void BM_TransformVerticesGeneralLoop(benchmark::State& state)
{
    TransformBenchmark(state, false);
}
BENCHMARK(BM_TransformVerticesGeneralLoop);

std::atomic<int64_t> g_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// An unchanged mesh asked for its buffer: one flag test and one mask comparison, no allocation.
void BM_UnchangedMeshVertexBuffer(benchmark::State& state)
{
    CurrentRecordingDevice current;
    Mesh* mesh = MakeLargeMesh();
    mesh->GetVertexBuffer(1u | 2u | 4u | 8u);
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh->GetVertexBuffer(1u | 2u | 4u | 8u));
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = static_cast<double>(g_Allocations.load());
    if (g_Allocations.load() != 0)
        state.SkipWithError("asking an unchanged mesh for its buffer allocated");
    DeleteObject(mesh);
}
BENCHMARK(BM_UnchangedMeshVertexBuffer);
} // namespace
