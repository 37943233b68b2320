#include "Runtime/Gfx/GfxDevice.h"

#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/VertexKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/CompiledShaderProgram.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
using TextureMap = google::dense_hash_map<uint64_t, uint64_t>;
TextureMap* g_TextureMap = nullptr;
std::atomic<int32_t> g_TextureIDCounter{0};
std::atomic<uint32_t> g_ComputeBufferIDCounter{0};
GfxResourceReloadHooks g_ReloadHooks;

std::vector<PluginRenderEventFunction>& PluginCallbacks()
{
    static std::vector<PluginRenderEventFunction> callbacks;
    return callbacks;
}

void ReportNoRecording()
{
    ReportLogMessage("GfxDevice does not support recording", 0, "", __LINE__, kLogModeError, 0);
}

const uint16_t* IndicesAt(const uint16_t* source, uint32_t firstIndexByte)
{
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source) + firstIndexByte);
}

// The sources of the mask's channels from the first vertex on; a channel the mesh lacks reads
// zeros, so every record keeps the layout the block was opened with.
BatchVertexSource BatchSourcesFrom(const BatchVertexSource& source, uint32_t firstVertex, uint32_t channelMask)
{
    static constexpr float kZeros[4] = {};
    BatchVertexSource sources;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        if (source.channels[c] == nullptr)
        {
            sources.channels[c] = kZeros;
            sources.strides[c] = 0;
            continue;
        }
        sources.channels[c] =
            static_cast<const uint8_t*>(source.channels[c]) + static_cast<size_t>(firstVertex) * source.strides[c];
        sources.strides[c] = source.strides[c];
    }
    return sources;
}
} // namespace

uint32_t StripBatchIndexCount(uint32_t existingCount, uint32_t indexCount)
{
    uint32_t count = existingCount + (existingCount != 0 ? 2 : 0) + indexCount;
    return count + (count & 1);
}

namespace
{
std::atomic<uint64_t> s_LastDeviceSerial{0};
}

GfxDevice::GfxDevice() : m_Serial(s_LastDeviceSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
    std::memset(&m_BuiltinParamValues, 0, sizeof(m_BuiltinParamValues));
    for (int i = 0; i < 8; ++i)
        m_BuiltinParamValues.vectors[kShaderVecLightPosition0 + i][0] = 1.0f;
    for (ShaderTextureProperty& texture : m_BuiltinTextures)
    {
        texture = ShaderTextureProperty{};
        texture.dimension = TextureDimension::Any;
    }
    m_Stats.ResetFrame();
    m_SavedStats.ResetFrame();
    for (const BuiltinParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    m_VertexBufferList = new VBOListNode();
    if (g_TextureMap == nullptr)
    {
        g_TextureMap = new TextureMap();
        g_TextureMap->set_empty_key(static_cast<uint64_t>(-1));
        g_TextureMap->set_deleted_key(static_cast<uint64_t>(-2));
    }
}

GfxDevice::~GfxDevice()
{
    // Buffers still alive are unlinked, not deleted: their owners delete them.
    while (m_VertexBufferList->IsLinked())
        m_VertexBufferList->next->Unlink();
    delete m_VertexBufferList;
    m_VertexBufferList = nullptr;
    if (m_StaticBatchIndices != nullptr)
        MemoryFree(m_StaticBatchIndices, kMemBatchedGeometry);
    m_StaticBatchIndices = nullptr;
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    if (static_cast<int32_t>(invert) == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams][0] = invert ? -1.0f : 1.0f;
    float* projection = m_BuiltinParamValues.matrices[kShaderMatProj];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const FloatPropertyReference&, const ShaderPropertySheet*)
{
    ReportNoRecording();
}

void GfxDevice::RecordSetMaterial(const ColorPropertyReference&, const ColorPropertyReference&,
                                  const ColorPropertyReference&, const ColorPropertyReference&,
                                  const FloatPropertyReference&, const ShaderPropertySheet*)
{
    ReportNoRecording();
}

void GfxDevice::RecordSetColor(const ColorPropertyReference&, const ShaderPropertySheet*)
{
    ReportNoRecording();
}

void GfxDevice::RecordEnableFog(FogMode, const FloatPropertyReference&, const FloatPropertyReference&,
                                const FloatPropertyReference&, const ColorPropertyReference&,
                                const ShaderPropertySheet*)
{
    ReportNoRecording();
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& world, uint32_t transformType)
{
    SetWorldMatrix(world);
    SetWorldTransformType(static_cast<int>(transformType & kScaleKindMask), ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetBuiltinScale(float w)
{
    m_BuiltinParamValues.scale[0] = 0.0f;
    m_BuiltinParamValues.scale[1] = 0.0f;
    m_BuiltinParamValues.scale[2] = 0.0f;
    m_BuiltinParamValues.scale[3] = w;
}

void GfxDevice::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    const uint8_t* values = reinterpret_cast<const uint8_t*>(block.values);
    m_OverrideValues.AssignRange(values, values + block.valueCount * 16);
    m_OverrideDescriptors.AssignRange(block.descriptors, block.descriptors + block.descriptorCount);
}

GpuProgram* GfxDevice::CreateGpuProgram(const char* text, GpuProgramParameters& parameters)
{
    return CreateGpuProgramFromText(text, parameters);
}

void GfxDevice::DeleteGpuProgram(GpuProgram* program)
{
    delete program;
}

void GfxDevice::DestroyCompiledProgram(CompiledShaderProgram*& program)
{
    if (program == nullptr)
        return;
    if (program->program != nullptr)
    {
        DeleteGpuProgram(program->program);
        program->program = nullptr;
    }
    delete program;
    program = nullptr;
}

// CPU skinning -------------------------------------------------------------------------

void GfxDevice::BeginSkinning(int count)
{
    JobScheduler* scheduler = m_SkinningScheduler != nullptr ? m_SkinningScheduler : GetJobScheduler();
    m_SkinningGroup = scheduler ? scheduler->BeginGroup(count) : -1;
    m_SkinningEntries.Reserve(static_cast<size_t>(std::max(count, 0)));
}

bool GfxDevice::SkinMesh(const SkinningRecord& skin, VBO* destination)
{
    SkinningRecord record = skin;
    if (destination != nullptr)
    {
        VertexStreamData mapped;
        if (!destination->MapStream(mapped, 0))
        {
            record.FreeBuffer();
            return false;
        }
        record.destinationVertices = mapped.buffer;
    }
    // Jobs keep pointers into the list, so it must never move while they run.
    if (m_SkinningEntries.size() == m_SkinningEntries.capacity() && m_SkinningGroup >= 0)
    {
        ReportLogMessage("More meshes skinned than BeginSkinning reserved; skinning this one at once", 0, "",
                         __LINE__, kLogModeError, 0);
        SkinningJob(&record);
        if (destination != nullptr)
            destination->UnmapStream(0);
        record.FreeBuffer();
        return true;
    }
    SkinningEntry* entry = m_SkinningEntries.AppendSlot();
    if (entry == nullptr)
    {
        if (destination != nullptr)
            destination->UnmapStream(0);
        record.FreeBuffer();
        return false;
    }
    entry->record = record;
    entry->destination = destination;
    JobScheduler* scheduler = m_SkinningScheduler != nullptr ? m_SkinningScheduler : GetJobScheduler();
    if (scheduler != nullptr && m_SkinningGroup >= 0)
    {
        m_HeldSkinningJobs[m_HeldSkinningJobCount++] = Job{SkinningJob, &entry->record, nullptr};
        // The first set goes at once, so that the workers start while the rest are prepared.
        if (m_HeldSkinningJobCount == kSkinningJobsPerSubmission || m_SkinningEntries.size() == 1)
            SubmitHeldSkinningJobs(*scheduler);
    }
    else
        SkinningJob(&entry->record);
    return true;
}

void GfxDevice::SubmitHeldSkinningJobs(JobScheduler& scheduler)
{
    if (m_HeldSkinningJobCount > 0)
        scheduler.SubmitJobs(m_SkinningGroup, m_HeldSkinningJobs, m_HeldSkinningJobCount);
    m_HeldSkinningJobCount = 0;
}

void GfxDevice::EndSkinning()
{
    JobScheduler* scheduler = m_SkinningScheduler != nullptr ? m_SkinningScheduler : GetJobScheduler();
    if (scheduler != nullptr && m_SkinningGroup >= 0)
    {
        SubmitHeldSkinningJobs(*scheduler);
        scheduler->WaitForGroup(m_SkinningGroup);
    }
    m_HeldSkinningJobCount = 0;
    m_SkinningGroup = -1;
    for (SkinningEntry& entry : m_SkinningEntries)
    {
        if (entry.destination != nullptr)
            entry.destination->UnmapStream(0);
        entry.record.FreeBuffer();
    }
    m_SkinningEntries.ResizeWithValue(0, SkinningEntry{});
}

// Batching ------------------------------------------------------------------------------

namespace
{
// destination[i] = indices[i] + shift in 16 bits, eight at a time where the vector unit allows:
// every batched mesh passes its indices through here.
void CopyShiftedIndices(uint16_t* destination, const uint16_t* indices, uint32_t count, int32_t shift)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(shift)));
    for (; i + 8 <= count; i += 8)
    {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_add_epi16(eight, offset));
    }
#endif
    for (; i < count; ++i)
        destination[i] = static_cast<uint16_t>(indices[i] + shift);
}
} // namespace

bool GfxDevice::AppendBatchIndices(uint16_t* destination, uint32_t capacity, uint32_t& count, const uint16_t* indices,
                                   uint32_t indexCount, int32_t shift, GfxPrimitiveType topology)
{
    const bool strip = topology == GfxPrimitiveType::TriangleStrip;
    const uint32_t needed = strip ? StripBatchIndexCount(count, indexCount) : count + indexCount;
    if (needed > capacity || (indexCount != 0 && indices == nullptr))
        return false;
    if (indexCount == 0)
        return true;
    if (strip && count != 0)
    {
        destination[count] = destination[count - 1];
        destination[count + 1] = static_cast<uint16_t>(indices[0] + shift);
        count += 2;
    }
    CopyShiftedIndices(destination + count, indices, indexCount, shift);
    count += indexCount;
    if (strip && (count & 1))
    {
        destination[count] = destination[count - 1];
        ++count;
    }
    return true;
}

void GfxDevice::BeginStaticBatching(const ShaderChannelMap& channels, GfxPrimitiveType topology)
{
    if (m_StaticBatchIndices == nullptr)
        m_StaticBatchIndices = static_cast<uint16_t*>(MemoryAllocate(kStaticBatchIndexCapacity * sizeof(uint16_t), 32,
                                                                     kMemBatchedGeometry, 0, "", __LINE__));
    StaticBatchState& batch = m_StaticBatch;
    batch.startTicks = GetGfxTicks();
    batch.channels = channels;
    batch.indexCount = batch.vertexCount = batch.meshCount = 0;
    batch.firstVertex = UINT32_MAX;
    batch.vertexEnd = 0;
    batch.topology = topology;
    batch.batching = true;
}

bool GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexSource,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    StaticBatchState& batch = m_StaticBatch;
    if (!batch.batching || m_StaticBatchIndices == nullptr)
        return false;
    if (!AppendBatchIndices(m_StaticBatchIndices, kStaticBatchIndexCapacity, batch.indexCount,
                            indexSource ? IndicesAt(indexSource, firstIndexByte) : nullptr, indexCount, 0,
                            batch.topology))
    {
        ReportLogMessage("Static batch index buffer is full; mesh skipped", 0, "", __LINE__, kLogModeError, 0);
        return false;
    }
    batch.vertexCount += vertexCount;
    batch.firstVertex = std::min(batch.firstVertex, firstVertex);
    batch.vertexEnd = std::max(batch.vertexEnd, firstVertex + vertexCount);
    batch.meshCount += 1;
    return true;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& world, uint32_t transformType, int /*sourceChannels*/)
{
    StaticBatchState& batch = m_StaticBatch;
    SetWorldMatrixAndType(world, transformType);
    if (batch.indexCount != 0)
        vbo.DrawWithIndices(batch.channels, m_StaticBatchIndices, batch.indexCount, batch.topology, batch.firstVertex,
                            batch.vertexEnd, batch.vertexCount);
    m_Stats.AddBatch(static_cast<int>(GetPrimitiveCount(batch.indexCount, batch.topology)),
                     static_cast<int>(batch.vertexCount), static_cast<int>(batch.meshCount),
                     GetGfxTicks() - batch.startTicks);
    batch.batching = false;
}

void GfxDevice::BeginDynamicBatching(const ShaderChannelMap& channels, uint32_t channelMask, uint32_t maxVertices,
                                     uint32_t maxIndices, GfxPrimitiveType topology)
{
    DynamicBatchState& batch = m_DynamicBatch;
    batch.startTicks = GetGfxTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.topology = topology;
    batch.maxIndices = topology == GfxPrimitiveType::Quads ? maxIndices / 4 * 6 : maxIndices;
    batch.maxVertices = maxVertices;
    batch.stride = static_cast<uint32_t>(GetDefaultVertexStride(channelMask));
    batch.blockType = DynamicBlockTypeForTopology(topology);
    batch.vertexCount = batch.indexCount = batch.meshCount = 0;
    void* vertices = nullptr;
    void* indices = nullptr;
    batch.blockAcquired =
        GetDynamicVBO().AcquireBlock(channelMask, maxVertices, batch.maxIndices, batch.blockType, &vertices, &indices);
    batch.vertexWrite = batch.blockAcquired ? static_cast<uint8_t*>(vertices) : nullptr;
    batch.indexWrite = batch.blockAcquired ? static_cast<uint16_t*>(indices) : nullptr;
}

bool GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexSource& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indexSource, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.blockAcquired)
        return false;
    const uint16_t* indices = indexSource ? IndicesAt(indexSource, firstIndexByte) : nullptr;
    uint16_t* expanded = nullptr;
    GfxPrimitiveType topology = batch.topology;
    if (topology == GfxPrimitiveType::Quads && indices != nullptr)
    {
        const uint32_t quadCount = indexCount / 4;
        expanded = static_cast<uint16_t*>(
            MemoryAllocate(std::max<uint32_t>(quadCount, 1) * 12, 16, kMemTempAlloc, 0, "", __LINE__));
        indexCount = static_cast<uint32_t>(ExpandQuadsToTriangles(expanded, quadCount * 12, indices, quadCount) - expanded);
        indices = expanded;
        topology = GfxPrimitiveType::Triangles;
    }
    const int32_t shift = static_cast<int32_t>(batch.vertexCount) - static_cast<int32_t>(firstVertex);
    bool fits = batch.vertexCount + vertexCount <= batch.maxVertices;
    uint32_t indexCountAfter = batch.indexCount;
    if (fits)
        fits = AppendBatchIndices(batch.indexWrite, batch.maxIndices, indexCountAfter, indices, indexCount, shift,
                                  topology);
    if (expanded != nullptr)
        MemoryFree(expanded, kMemTempAlloc);
    if (!fits)
    {
        ReportLogMessage("Dynamic batch block is full; mesh skipped", 0, "", __LINE__, kLogModeError, 0);
        return false;
    }
    batch.indexCount = indexCountAfter;
    TransformVertices(BatchSourcesFrom(vertices, firstVertex, batch.channelMask),
                      batch.vertexWrite + static_cast<size_t>(batch.vertexCount) * batch.stride, matrix, vertexCount,
                      false);
    batch.vertexCount += vertexCount;
    batch.meshCount += 1;
    return true;
}

bool GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertexSource* sprite, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t color)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.blockAcquired || sprite == nullptr || sprite->vertices == nullptr)
        return false;
    const bool normal = (batch.channelMask & (1u << static_cast<int>(ShaderChannel::Normal))) != 0;
    const bool tangent = (batch.channelMask & (1u << static_cast<int>(ShaderChannel::Tangent))) != 0;
    uint32_t indexCountAfter = batch.indexCount;
    if (batch.vertexCount + vertexCount > batch.maxVertices ||
        !AppendBatchIndices(batch.indexWrite, batch.maxIndices, indexCountAfter, indices, indexCount,
                            static_cast<int32_t>(batch.vertexCount), batch.topology))
    {
        ReportLogMessage("Dynamic batch block is full; sprite skipped", 0, "", __LINE__, kLogModeError, 0);
        return false;
    }
    batch.indexCount = indexCountAfter;
    const Matrix4x4f identity;
    TransformSpriteVertices(batch.vertexWrite + static_cast<size_t>(batch.vertexCount) * batch.stride,
                            matrix ? *matrix : identity, sprite->vertices, vertexCount, color, normal, tangent);
    batch.vertexCount += vertexCount;
    batch.meshCount += 1;
    return true;
}

void GfxDevice::EndDynamicBatching(uint32_t transformType)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.blockAcquired)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    vbo.ReleaseBlock(batch.vertexCount, batch.indexCount);
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    vbo.DrawBlock(batch.channels);
    // Quads were expanded into triangles in the block.
    const GfxPrimitiveType drawn = batch.topology == GfxPrimitiveType::Quads ? GfxPrimitiveType::Triangles : batch.topology;
    m_Stats.AddBatch(static_cast<int>(GetPrimitiveCount(batch.indexCount, drawn)), static_cast<int>(batch.vertexCount),
                     static_cast<int>(batch.meshCount), GetGfxTicks() - batch.startTicks);
    batch.blockAcquired = false;
}

void GfxDevice::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    m_Stats.AddBatch(triangles, vertices, drawCalls, 0);
}

// Render targets and textures --------------------------------------------------------------

bool GfxDevice::IsValidRenderTargetSize(int width, int height, int, int) const
{
    const int limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

TextureID GfxDevice::CreateTextureID()
{
    return ++g_TextureIDCounter;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, uint64_t native)
{
    // -1 and -2 are the map's reserved keys and name no texture.
    if (texture == -1 || texture == -2)
    {
        ReportLogMessage("RegisterNativeTexture: invalid texture ID", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    (*g_TextureMap)[static_cast<uint64_t>(static_cast<int64_t>(texture))] = native;
}

uint64_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    const uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(texture));
    // The map's reserved keys are never stored.
    if (key == static_cast<uint64_t>(-1) || key == static_cast<uint64_t>(-2))
        return 0;
    TextureMap::const_iterator found = g_TextureMap->find(key);
    return found == g_TextureMap->end() ? 0 : found->second;
}

uint32_t GfxDevice::CreateComputeBufferID()
{
    return ++g_ComputeBufferIDCounter;
}

// Immediate shapes ------------------------------------------------------------------------

void GfxDevice::ImmediateShape(int shape, float cx, float cy, float cz, float size)
{
    if (shape == 0)
    {
        ImmediateBegin(GfxPrimitiveType::Quads);
        ImmediateNormal(0, 0, 0);
        const float x0 = cx - size, x1 = cx + size, y0 = cy - size, y1 = cy + size, z0 = cz - size, z1 = cz + size;
        const float faces[6][4][3] = {
            {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, // front
            {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}, // back
            {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}, // left
            {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, // right
            {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, // top
            {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}, // bottom
        };
        for (const auto& face : faces)
            for (const auto& v : face)
                ImmediateVertex(v[0], v[1], v[2]);
        ImmediateEnd();
        return;
    }
    if (shape == 1)
    {
        // A regular dodecahedron around the sphere of radius size: four rings of five vertices.
        const float radius = 1.258408f * size;
        const float heights[4] = {0.795f, 0.188f, -0.188f, -0.795f};
        float ring[4][5][3];
        for (int r = 0; r < 4; ++r)
        {
            const float h = heights[r];
            const float spread = std::sqrt(std::max(0.0f, 1.0f - h * h));
            for (int k = 0; k < 5; ++k)
            {
                const float angle = (k * 72.0f + (r >= 2 ? 36.0f : 0.0f)) * 3.1415927f / 180.0f;
                ring[r][k][0] = cx + radius * spread * std::cos(angle);
                ring[r][k][1] = cy + radius * h;
                ring[r][k][2] = cz + radius * spread * std::sin(angle);
            }
        }
        ImmediateBegin(GfxPrimitiveType::Triangles);
        ImmediateNormal(0, 0, 0);
        auto pentagon = [&](const float* p[5]) {
            const int fan[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
            for (const auto& triangle : fan)
                for (int i : triangle)
                    ImmediateVertex(p[i][0], p[i][1], p[i][2]);
        };
        const float* top[5] = {ring[0][0], ring[0][4], ring[0][3], ring[0][2], ring[0][1]};
        pentagon(top);
        for (int k = 0; k < 5; ++k)
        {
            const int n = (k + 1) % 5;
            const float* upper[5] = {ring[0][k], ring[0][n], ring[1][n], ring[2][k], ring[1][k]};
            pentagon(upper);
            const float* lower[5] = {ring[3][k], ring[2][k], ring[1][n], ring[2][n], ring[3][n]};
            pentagon(lower);
        }
        const float* bottom[5] = {ring[3][0], ring[3][1], ring[3][2], ring[3][3], ring[3][4]};
        pentagon(bottom);
        ImmediateEnd();
        return;
    }
    ReportLogMessage("Unknown ImmediateShape", 0, "", __LINE__, kLogModeSevereError, 0);
}

void GfxDevice::IssuePluginEvent(int eventID)
{
    GfxDevice* device = GetUnderlyingGfxDevice();
    if (device == nullptr)
        return;
    for (PluginRenderEventFunction callback : PluginCallbacks())
    {
        if (callback == nullptr)
            continue;
        device->BeforePluginEvent();
        callback(eventID);
        device->AfterPluginEvent();
    }
}

// Shared routines -------------------------------------------------------------------------

void GfxDevice::ComputeLightParameters(int index, const GfxVertexLight& light)
{
    if (index < 0 || index >= 8)
        return;
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    const Matrix4x4f view(values.matrices[kShaderMatView]);
    std::memcpy(values.vectors[kShaderVecLightColor0 + index], light.color, sizeof(light.color));

    float* position = values.vectors[kShaderVecLightPosition0 + index];
    const Vector3f p(light.position[0], light.position[1], light.position[2]);
    if (light.type == LightType::Directional)
    {
        const Vector3f d = view.MultiplyVector3(p);
        position[0] = -d.x;
        position[1] = -d.y;
        position[2] = -d.z;
        position[3] = 0.0f;
    }
    else
    {
        const Vector3f q = view.MultiplyPoint3(p);
        position[0] = q.x;
        position[1] = q.y;
        position[2] = q.z;
        position[3] = 1.0f;
    }

    float* spot = values.vectors[kShaderVecSpotDirection0 + index];
    float* atten = values.vectors[kShaderVecLightAtten0 + index];
    if (light.spotAngle > 0.0f)
    {
        const Vector3f s =
            view.MultiplyVector3(Vector3f(light.spotDirection[0], light.spotDirection[1], light.spotDirection[2]));
        spot[0] = -s.x;
        spot[1] = -s.y;
        spot[2] = -s.z;
        spot[3] = 0.0f;
        const float a = light.spotAngle / 360.0f * 2.0f * 3.1415927f;
        const float c = std::cos(a / 4.0f);
        const float o = std::cos(a / 2.0f);
        atten[0] = o;
        atten[1] = (c - o) == 0.0f ? 1.0f : 1.0f / (c - o);
    }
    else
    {
        spot[0] = 0.0f;
        spot[1] = 0.0f;
        spot[2] = 1.0f;
        spot[3] = 0.0f;
        atten[0] = -1.0f;
        atten[1] = 1.0f;
    }
    atten[2] = light.quadAtten;
    atten[3] = light.range * light.range;
}

void GfxDevice::MakeDeviceProjection(Matrix4x4f& m, bool isGLClipSpace, bool flipY)
{
    if (isGLClipSpace)
        return;
    if (flipY)
    {
        for (int i : {1, 5, 9, 13})
            m[i] = -m[i];
    }
    for (int c = 0; c < 4; ++c)
        m[4 * c + 2] = 0.5f * m[4 * c + 2] + 0.5f * m[4 * c + 3];
}

void GfxDevice::ReleaseAndRecreateResources(uint32_t flags)
{
    if ((flags & 4) && g_ReloadHooks.reloadAllTextures)
        g_ReloadHooks.reloadAllTextures();
    if ((flags & 2) && g_ReloadHooks.reloadAllShaders)
        g_ReloadHooks.reloadAllShaders();
    if ((flags & 1) && g_ReloadHooks.releaseAllRenderTextures)
        g_ReloadHooks.releaseAllRenderTextures();
}

void GfxDevice::ApplyTextureBinding(int unit, int samplerUnit, const TextureBinding& binding)
{
    GfxDevice* device = GetUnderlyingGfxDevice();
    if (device == nullptr)
        device = this;
    device->SetTexture(2, unit, samplerUnit, binding.textureID, binding.Dimension(), binding.mipBias);
    if (unit >= 0 && unit < kMaxSupportedTextureUnits)
        device->SetTextureTransform(unit, binding.Dimension(), binding.TexGenMode(), binding.IdentityMatrix(),
                                    binding.matrix);
}

void GfxDevice::ForgetAllVertexBuffers()
{
    for (VBOListNode* node = m_VertexBufferList->next; node != m_VertexBufferList; node = node->next)
        node->owner->ForgetBuffers();
}

void GfxDevice::RestoreAllVertexBuffers()
{
    for (VBOListNode* node = m_VertexBufferList->next; node != m_VertexBufferList; node = node->next)
        node->owner->RestoreBuffers();
    if (DynamicVBO* dynamic = GetDynamicVBOIfCreated())
        dynamic->RestoreBuffers();
}

size_t GfxDevice::GetVertexBufferCount() const
{
    size_t count = 0;
    for (const VBOListNode* node = m_VertexBufferList->next; node != m_VertexBufferList; node = node->next)
        ++count;
    return count;
}

void SetGfxResourceReloadHooks(const GfxResourceReloadHooks& hooks)
{
    g_ReloadHooks = hooks;
}

const GfxResourceReloadHooks& GetGfxResourceReloadHooks()
{
    return g_ReloadHooks;
}

void AddPluginRenderEventCallback(PluginRenderEventFunction callback)
{
    PluginCallbacks().push_back(callback);
}

void RemovePluginRenderEventCallback(PluginRenderEventFunction callback)
{
    std::vector<PluginRenderEventFunction>& callbacks = PluginCallbacks();
    callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
}

void GfxDevice::ForgetNativeTexture(TextureID texture)
{
    const uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(texture));
    if (key == static_cast<uint64_t>(-1) || key == static_cast<uint64_t>(-2))
        return;
    g_TextureMap->erase(key);
}
