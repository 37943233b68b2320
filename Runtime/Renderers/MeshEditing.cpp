#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace
{
using namespace MeshChannels;

uint16_t ReadIndex(const uint8_t* bytes, size_t i)
{
    uint16_t index;
    std::memcpy(&index, bytes + 2 * i, sizeof(index));
    return index;
}

// The index at i of a caller's array, 16-bit or 32-bit, as the unsigned number it stands for.
uint32_t SourceIndex(const void* indices, bool sixteenBit, uint32_t i)
{
    if (sixteenBit)
        return static_cast<const uint16_t*>(indices)[i];
    return static_cast<uint32_t>(static_cast<const int32_t*>(indices)[i]);
}

// The box of packed positions, four vertices (twelve floats) at a time: each of the twelve
// lanes keeps its own minimum and maximum, and lane j holds axis j % 3. With a destination the
// positions are copied in the same pass, which is what a setter that recomputes the bounds
// needs: one read of the data instead of two.
MinMaxAABB PackedPositionBounds(const Vector3f* positions, uint32_t count, Vector3f* copyTo = nullptr)
{
    constexpr size_t kLanes = 12;
    const auto* floats = reinterpret_cast<const float*>(positions);
    auto* copy = reinterpret_cast<float*>(copyTo);
    const size_t total = size_t(count) * 3;
    float low[kLanes], high[kLanes];
    for (size_t j = 0; j < kLanes; ++j)
    {
        low[j] = kInfinity;
        high[j] = -kInfinity;
    }
    size_t i = 0;
#if defined(__SSE2__)
    __m128 low0 = _mm_set1_ps(kInfinity), low1 = low0, low2 = low0;
    __m128 high0 = _mm_set1_ps(-kInfinity), high1 = high0, high2 = high0;
    for (; i + kLanes <= total; i += kLanes)
    {
        const __m128 a = _mm_loadu_ps(floats + i), b = _mm_loadu_ps(floats + i + 4), c = _mm_loadu_ps(floats + i + 8);
        if (copy != nullptr)
        {
            _mm_storeu_ps(copy + i, a);
            _mm_storeu_ps(copy + i + 4, b);
            _mm_storeu_ps(copy + i + 8, c);
        }
        low0 = _mm_min_ps(a, low0);
        low1 = _mm_min_ps(b, low1);
        low2 = _mm_min_ps(c, low2);
        high0 = _mm_max_ps(a, high0);
        high1 = _mm_max_ps(b, high1);
        high2 = _mm_max_ps(c, high2);
    }
    _mm_storeu_ps(low, low0);
    _mm_storeu_ps(low + 4, low1);
    _mm_storeu_ps(low + 8, low2);
    _mm_storeu_ps(high, high0);
    _mm_storeu_ps(high + 4, high1);
    _mm_storeu_ps(high + 8, high2);
#endif
    // What is left (everything without SSE2), lane by lane; min and max as the vector form
    // treat NaN: a NaN position never replaces a bound.
    for (size_t j = 0; i < total; ++i, j = (j + 1) % kLanes)
    {
        const float value = floats[i];
        if (copy != nullptr)
            copy[i] = value;
        low[j] = value < low[j] ? value : low[j];
        high[j] = value > high[j] ? value : high[j];
    }
    MinMaxAABB box;
    for (size_t j = 0; j < kLanes; ++j)
    {
        float& boxLow = j % 3 == 0 ? box.m_Min.x : j % 3 == 1 ? box.m_Min.y : box.m_Min.z;
        float& boxHigh = j % 3 == 0 ? box.m_Max.x : j % 3 == 1 ? box.m_Max.y : box.m_Max.z;
        boxLow = std::min(boxLow, low[j]);
        boxHigh = std::max(boxHigh, high[j]);
    }
    return box;
}

uint8_t ColorComponentToByte(float c)
{
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}
} // namespace

void Mesh::ReportEditError(const char* message) const
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

bool Mesh::IndicesReferenceFrom(uint32_t firstDroppedVertex) const
{
    const size_t count = m_IndexBuffer.size() / 2;
    for (size_t i = 0; i < count; ++i)
        if (ReadIndex(m_IndexBuffer.data(), i) >= firstDroppedVertex)
            return true;
    return false;
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (positions == nullptr)
        count = 0;
    const uint32_t oldCount = GetVertexCount();
    if (count > kMaxVertexCount)
    {
        ReportEditError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    if (count < oldCount && IndicesReferenceFrom(count))
    {
        ReportEditError("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                        "referenced by the triangles array.");
        return;
    }
    WaitOnFence();
    if (count != oldCount)
    {
        const uint32_t others = GetChannelMask() & ~kVertexBit;
        ResizeVertices(count, GetChannelMask() | kVertexBit);
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannelsToDefault(oldCount, count - oldCount, others);
    }
    const bool countChanged = count != oldCount;
    bool boundsDone = false;
    const StridedChannel<Vector3f> target = m_VertexData.ChannelBegin<Vector3f>(kVertex);
    if (target && count != 0)
    {
        if (target.stride == sizeof(Vector3f) && countChanged)
        {
            RecalculateBoundsFrom(PackedPositionBounds(positions, count, target.pointer));
            boundsDone = true;
        }
        else if (target.stride == sizeof(Vector3f))
            std::memcpy(target.pointer, positions, size_t(count) * sizeof(Vector3f));
        else
            for (uint32_t v = 0; v < count; ++v)
                target[v] = positions[v];
    }
    MarkModified(kVertexBit, false);
    if (countChanged)
    {
        if (!boundsDone)
            RecalculateBounds();
        NotifyBoundsChanged();
    }
}

template <class T>
void Mesh::SetChannelArray(int channel, const char* arrayName, const T* values, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    const uint32_t bit = 1u << channel;
    if (count == 0 || values == nullptr)
    {
        if ((GetChannelMask() & bit) == 0)
            return;
        WaitOnFence();
        ResizeVertices(GetVertexCount(), GetChannelMask() & ~bit);
        MarkModified(bit, false);
        return;
    }
    if (count != GetVertexCount())
    {
        const std::string message = std::string("Mesh.") + arrayName +
                                    " is out of bounds. The supplied array needs to be the same size as the "
                                    "Mesh.vertices array.";
        ReportEditError(message.c_str());
        return;
    }
    WaitOnFence();
    if ((GetChannelMask() & bit) == 0)
        ResizeVertices(count, GetChannelMask() | bit);
    if constexpr (std::is_same_v<T, ColorRGBAf>)
    {
        if (const StridedChannel<ColorRGBA> target = m_VertexData.ChannelBegin<ColorRGBA>(channel))
            for (uint32_t v = 0; v < count; ++v)
                target[v] = ColorRGBA(ColorComponentToByte(values[v].r), ColorComponentToByte(values[v].g),
                                      ColorComponentToByte(values[v].b), ColorComponentToByte(values[v].a));
    }
    else if (const StridedChannel<T> target = m_VertexData.ChannelBegin<T>(channel))
    {
        for (uint32_t v = 0; v < count; ++v)
            target[v] = values[v];
    }
    MarkModified(bit, false);
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetChannelArray(static_cast<int>(ShaderChannel::Normal), "normals", normals, count);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetChannelArray(static_cast<int>(ShaderChannel::Tangent), "tangents", tangents, count);
}

void Mesh::SetUV(int uvSet, const Vector2f* uv, uint32_t count)
{
    if (uvSet == 0)
        SetChannelArray(static_cast<int>(ShaderChannel::TexCoord0), "uv", uv, count);
    else if (uvSet == 1)
        SetChannelArray(static_cast<int>(ShaderChannel::TexCoord1), "uv2", uv, count);
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    SetChannelArray(static_cast<int>(ShaderChannel::Color), "colors", colors, count);
}

void Mesh::SetColors32(const ColorRGBA* colors, uint32_t count)
{
    SetChannelArray(static_cast<int>(ShaderChannel::Color), "colors", colors, count);
}

bool Mesh::SetSubMeshIndices(const void* indices, uint32_t count, uint32_t subMesh, MeshTopology topology,
                             uint32_t flags)
{
    const bool onlyMakeRoom = (flags & kIndicesOnlyMakeRoom) != 0;
    const bool sixteenBit = (flags & kIndices16Bit) != 0;
    if (indices == nullptr && count > 0 && !onlyMakeRoom)
    {
        ReportEditError("failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh >= m_SubMeshes.size())
    {
        ReportEditError("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == MeshTopology::Triangles && count % 3 != 0)
    {
        ReportEditError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    if (!onlyMakeRoom)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
            if (SourceIndex(indices, sixteenBit, i) >= vertexCount)
            {
                ReportEditError("Failed setting triangles. Some indices are referencing out of bounds vertices.");
                return false;
            }
    }
    WaitOnFence();

    // Replace the sub-mesh's range in place; the ranges after it close up behind it.
    SubMesh& target = m_SubMeshes[subMesh];
    const size_t first = std::min<size_t>(target.firstByte & ~1u, m_IndexBuffer.size());
    const size_t oldEnd = std::min<size_t>(first + size_t(target.indexCount) * 2, m_IndexBuffer.size());
    const size_t newBytes = size_t(count) * 2;
    const size_t oldBytes = oldEnd - first;
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(oldEnd), newBytes - oldBytes, 0);
    else if (newBytes < oldBytes)
        m_IndexBuffer.erase(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(first + newBytes),
                            m_IndexBuffer.begin() + static_cast<ptrdiff_t>(oldEnd));
    target.firstByte = static_cast<uint32_t>(first);
    target.indexCount = count;
    target.topology = static_cast<int32_t>(topology);
    for (size_t s = subMesh + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;
    if (!onlyMakeRoom && count != 0)
    {
        uint8_t* destination = m_IndexBuffer.data() + first;
        if (sixteenBit)
            std::memcpy(destination, indices, newBytes);
        else
            for (uint32_t i = 0; i < count; ++i)
            {
                const auto index = static_cast<uint16_t>(static_cast<const int32_t*>(indices)[i]);
                std::memcpy(destination + 2 * i, &index, sizeof(index));
            }
    }

    if ((flags & kIndicesWholeVertexRange) != 0)
    {
        SubMesh& whole = m_SubMeshes[0];
        whole.firstVertex = 0;
        whole.vertexCount = GetVertexCount();
        whole.localAABB = m_LocalAABB;
    }
    else
    {
        UpdateSubMeshVertexRange(subMesh);
        if ((flags & kIndicesNoBounds) == 0)
        {
            RecalculateSubMeshBounds(subMesh);
            NotifyBoundsChanged();
        }
    }
    if ((flags & kIndicesMarkPhysicsStale) != 0)
        m_PhysicsMeshStale = true;
    MarkModified(0, true);
    return true;
}

void Mesh::UpdateSubMeshVertexRange(uint32_t subMesh)
{
    SubMesh& target = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (indices == nullptr || target.indexCount == 0)
    {
        target.firstVertex = target.vertexCount = 0;
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(indices);
    const size_t count = std::min<size_t>(target.indexCount, (m_IndexBuffer.size() - target.firstByte) / 2);
    uint32_t low = UINT32_MAX, high = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t index = ReadIndex(bytes, i);
        low = std::min(low, index);
        high = std::max(high, index);
    }
    target.firstVertex = count == 0 ? 0 : low;
    target.vertexCount = count == 0 ? 0 : high - low + 1;
}

void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& target = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    const StridedChannel<Vector3f> positions = m_VertexData.ChannelBegin<Vector3f>(kVertex);
    MinMaxAABB box;
    if (indices != nullptr && positions)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(indices);
        const size_t count = std::min<size_t>(target.indexCount, (m_IndexBuffer.size() - target.firstByte) / 2);
        const uint32_t vertexCount = GetVertexCount();
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t index = ReadIndex(bytes, i);
            if (index < vertexCount)
                box.Encapsulate(positions[index]);
        }
    }
    target.localAABB = box.IsEmpty() ? AABB::zero : box.ToAABB();
}

void Mesh::RecalculateBounds()
{
    const uint32_t vertexCount = GetVertexCount();
    const StridedChannel<Vector3f> positions = m_VertexData.ChannelBegin<Vector3f>(kVertex);
    MinMaxAABB box;
    if (positions)
    {
        if (positions.stride == sizeof(Vector3f))
            box = PackedPositionBounds(positions.pointer, vertexCount);
        else
            for (uint32_t v = 0; v < vertexCount; ++v)
                box.Encapsulate(positions[v]);
    }
    RecalculateBoundsFrom(box);
}

void Mesh::RecalculateBoundsFrom(MinMaxAABB box)
{
    const uint32_t vertexCount = GetVertexCount();
    if (const StridedChannel<Vector3f> positions = m_VertexData.ChannelBegin<Vector3f>(kVertex))
    {
        for (const BlendShapeVertex& moved : m_Shapes.vertices)
            if (moved.index < vertexCount)
                box.Encapsulate(positions[moved.index] + moved.vertex);
    }
    m_LocalAABB = box.IsEmpty() ? AABB::zero : box.ToAABB();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        RecalculateSubMeshBounds(s);
}

void Mesh::RecalculateBoundsAndNotify()
{
    RecalculateBounds();
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::SetSubMeshCount(uint32_t count, bool recomputeBounds)
{
    WaitOnFence();
    const size_t current = m_SubMeshes.size();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
    }
    else if (count > current)
    {
        SubMesh appended;
        appended.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
        m_SubMeshes.resize(count, appended);
        if (recomputeBounds)
        {
            RecalculateBounds();
            NotifyBoundsChanged();
        }
    }
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnFence();
    const uint32_t channelsBefore = GetChannelMask();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes = BlendShapeData();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, channelsBefore);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    DropSkinCaches();
    MarkModified(channelsBefore, true);
}
