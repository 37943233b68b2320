#include "Modules/Terrain/Heightmap.h"

#include "Modules/Terrain/PatchIndexStrips.h"
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TerrainNeighborLinks.h"
#include "Modules/Terrain/TerrainPatchDrawRecord.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Objects/ObjectOfClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A grid coordinate of a float position, truncated toward zero; positions far outside any grid
// (and NaN) are held where the conversion is defined, the grid's clamping does the rest.
int32_t TruncateToGrid(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// The normal of a sample from the eight around it, each read through heightAt.
template <class HeightAt>
Vector3f SobelNormal(int32_t x, int32_t z, const Vector3f& scale, HeightAt heightAt)
{
    const float dx = (heightAt(x + 1, z - 1) + 2.0f * heightAt(x + 1, z) + heightAt(x + 1, z + 1) -
                      heightAt(x - 1, z - 1) - 2.0f * heightAt(x - 1, z) - heightAt(x - 1, z + 1)) /
                     scale.x;
    const float dz = (heightAt(x - 1, z + 1) + 2.0f * heightAt(x, z + 1) + heightAt(x + 1, z + 1) -
                      heightAt(x - 1, z - 1) - 2.0f * heightAt(x, z - 1) - heightAt(x + 1, z - 1)) /
                     scale.z;
    const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
    return Vector3f(-dx / length, 8.0f / length, -dz / length);
}

// Where a point given in 0..1 over a grid of the sample counts falls: its cell's first sample and
// the fractions of the way across the cell.
struct CellPoint
{
    int32_t x, z;
    float tx, tz;
};

CellPoint LocateCell(float normalizedX, float normalizedZ, int32_t width, int32_t length)
{
    const float fx = normalizedX * float(width - 1);
    const float fz = normalizedZ * float(length - 1);
    const int32_t ix = TruncateToGrid(fx);
    const int32_t iz = TruncateToGrid(fz);
    return CellPoint{ix, iz, fx - float(ix), fz - float(iz)};
}

const Heightmap* HeightmapOf(const TerrainNeighborLinks* links)
{
    if (links == nullptr)
        return nullptr;
    const TerrainData* data = ResolveObjectOfClass(links->terrainData);
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

struct PatchVertex
{
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
};
static_assert(sizeof(PatchVertex) == 32, "patch vertices are 32 bytes apart");
} // namespace

void HeightmapColliderLink::Unlink()
{
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = this;
}

Heightmap::Heightmap(TerrainData& owner)
    : m_TerrainData(&owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain)
{
}

Heightmap::~Heightmap()
{
    ReleaseNxHeightField();
    while (m_TerrainColliders.IsLinked())
        m_TerrainColliders.m_Next->Unlink();
}

void Heightmap::LinkCollider(HeightmapColliderLink& collider)
{
    collider.Unlink();
    collider.m_Previous = m_TerrainColliders.m_Previous;
    collider.m_Next = &m_TerrainColliders;
    m_TerrainColliders.m_Previous->m_Next = &collider;
    m_TerrainColliders.m_Previous = &collider;
}

int64_t Heightmap::PatchCountOfLevels(int32_t levels)
{
    int64_t count = 0;
    for (int32_t level = 0; level <= levels; ++level)
        count += int64_t(1) << (2 * (levels - level));
    return count;
}

void Heightmap::SetResolution(int32_t levels)
{
    m_Levels = std::clamp(levels, 0, kMaxLevels);
    m_Width = m_Height = (kPatchCells << m_Levels) + 1;
    m_Heights.Clear();
    m_Heights.ResizeWithValue(size_t(m_Width) * size_t(m_Height), 0, false);
    MarkEveryPatch();
}

void Heightmap::SetRawHeights(const int16_t* heights, size_t count)
{
    if (count != m_Heights.size() || count == 0)
        return;
    m_Heights.AssignRange(heights, heights + count);
    MarkEveryPatch();
}

void Heightmap::MarkEveryPatch()
{
    const auto patches = static_cast<size_t>(PatchCountOfLevels(m_Levels));
    m_PrecomputedError.Clear();
    m_PrecomputedError.ResizeWithValue(patches, std::numeric_limits<float>::infinity(), false);
    m_MinMaxPatchHeights.Clear();
    m_MinMaxPatchHeights.ResizeWithValue(2 * patches, 0.0f, false);
    // Storage that could not be had leaves no heightmap rather than a partial one.
    if (m_Heights.size() != size_t(m_Width) * size_t(m_Height) || m_PrecomputedError.size() != patches ||
        m_MinMaxPatchHeights.size() != 2 * patches)
    {
        m_Heights.Clear();
        m_PrecomputedError.Clear();
        m_MinMaxPatchHeights.Clear();
        m_Width = m_Height = m_Levels = 0;
    }
}

void Heightmap::DropSizesThatDoNotFit()
{
    const bool none = m_Width == 0 && m_Height == 0 && m_Levels == 0 && m_Heights.empty() &&
                      m_PrecomputedError.empty() && m_MinMaxPatchHeights.empty();
    if (none)
        return;
    if (m_Levels >= 0 && m_Levels <= kMaxLevels)
    {
        const int64_t side = (int64_t(kPatchCells) << m_Levels) + 1;
        const int64_t patches = PatchCountOfLevels(m_Levels);
        if (m_Width == side && m_Height == side && int64_t(m_Heights.size()) == side * side &&
            int64_t(m_PrecomputedError.size()) == patches && int64_t(m_MinMaxPatchHeights.size()) == 2 * patches)
            return;
    }
    const std::string message = FormatString(
        "The heightmap of terrain data '%s' does not fit its sizes: %d x %d samples with %d levels need a side of "
        "16 x 2^levels + 1, and it holds %zu heights, %zu patch errors and %zu patch heights. The terrain has no "
        "heightmap.",
        m_TerrainData->GetName().c_str(), m_Width, m_Height, m_Levels, m_Heights.size(), m_PrecomputedError.size(),
        m_MinMaxPatchHeights.size());
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, m_TerrainData->GetInstanceID());
    m_Heights.Clear();
    m_PrecomputedError.Clear();
    m_MinMaxPatchHeights.Clear();
    m_Width = m_Height = m_Levels = 0;
}

float Heightmap::GetHeight(int32_t x, int32_t z) const
{
    if (m_Heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return float(m_Heights[size_t(z) + size_t(x) * size_t(m_Height)]) * (m_Scale.y / kMaxRawHeight);
}

float Heightmap::GetInterpolatedHeight(float normalizedX, float normalizedZ) const
{
    const auto [ix, iz, tx, tz] = LocateCell(normalizedX, normalizedZ, m_Width, m_Height);
    const float h00 = GetHeight(ix, iz);
    const float h11 = GetHeight(ix + 1, iz + 1);
    if (tx > tz)
    {
        const float h10 = GetHeight(ix + 1, iz);
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iz + 1);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

Vector3f Heightmap::ComputeNormal(int32_t x, int32_t z) const
{
    // Held where one step further still clamps to the border, so the steps cannot overflow.
    x = std::clamp(x, -1, std::max(m_Width, 0));
    z = std::clamp(z, -1, std::max(m_Height, 0));
    return SobelNormal(x, z, m_Scale, [this](int32_t sx, int32_t sz) { return GetHeight(sx, sz); });
}

float Heightmap::GetHeightAcrossNeighbors(int32_t x, int32_t z, const TerrainNeighborLinks* renderer) const
{
    const Heightmap* heightmap = this;
    const TerrainNeighborLinks* links = renderer;
    // Into the neighbour on one side, when there is one whose data resolves: entering before the
    // border the coordinate grows by the neighbour's cells, leaving past it it drops by the
    // current terrain's.
    const auto cross = [&](const TerrainNeighborLinks* TerrainNeighborLinks::*side, int32_t Heightmap::*samples,
                           int32_t& coordinate, bool before) {
        const Heightmap* next = links != nullptr ? HeightmapOf(links->*side) : nullptr;
        if (next == nullptr)
            return;
        coordinate += before ? next->*samples - 1 : -(heightmap->*samples - 1);
        heightmap = next;
        links = links->*side;
    };
    if (x < 0)
        cross(&TerrainNeighborLinks::left, &Heightmap::m_Width, x, true);
    if (x >= heightmap->m_Width)
        cross(&TerrainNeighborLinks::right, &Heightmap::m_Width, x, false);
    if (z < 0)
        cross(&TerrainNeighborLinks::bottom, &Heightmap::m_Height, z, true);
    if (z >= heightmap->m_Height)
        cross(&TerrainNeighborLinks::top, &Heightmap::m_Height, z, false);
    return heightmap->GetHeight(x, z);
}

Vector3f Heightmap::ComputeNormalAcrossNeighbors(int32_t x, int32_t z, const TerrainNeighborLinks* renderer) const
{
    x = std::clamp(x, -1, std::max(m_Width, 0));
    z = std::clamp(z, -1, std::max(m_Height, 0));
    return SobelNormal(x, z, m_Scale,
                       [this, renderer](int32_t sx, int32_t sz) { return GetHeightAcrossNeighbors(sx, sz, renderer); });
}

Vector3f Heightmap::GetInterpolatedNormal(float normalizedX, float normalizedZ) const
{
    const auto [ix, iz, tx, tz] = LocateCell(normalizedX, normalizedZ, m_Width, m_Height);
    const Vector3f n00 = ComputeNormal(ix, iz);
    const Vector3f n10 = ComputeNormal(ix + 1, iz);
    const Vector3f n01 = ComputeNormal(ix, iz + 1);
    const Vector3f n11 = ComputeNormal(ix + 1, iz + 1);
    const Vector3f normal = (n10 * tx + n00 * (1.0f - tx)) * (1.0f - tz) + (n11 * tx + n01 * (1.0f - tx)) * tz;
    const float squared = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
    if (squared == 0.0f)
        return normal;
    const float length = std::sqrt(squared);
    return Vector3f(normal.x / length, normal.y / length, normal.z / length);
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(std::max(m_Width - 1, 0)), m_Scale.y, m_Scale.z * float(std::max(m_Height - 1, 0)));
}

int32_t Heightmap::GetPatchIndex(int32_t px, int32_t pz, int32_t level) const
{
    if (level < 0 || level > m_Levels)
        return -1;
    int64_t finer = 0;
    for (int32_t i = 0; i < level; ++i)
        finer += int64_t(1) << (2 * (m_Levels - i));
    return static_cast<int32_t>(int64_t(px) + int64_t(pz) * (int64_t(1) << (m_Levels - level)) + finer);
}

int32_t Heightmap::GetPatchCount() const
{
    return HasSamples() ? static_cast<int32_t>(PatchCountOfLevels(m_Levels)) : 0;
}

bool Heightmap::IsPatch(int32_t px, int32_t pz, int32_t level) const
{
    if (!HasSamples() || level < 0 || level > m_Levels)
        return false;
    const int32_t perSide = 1 << (m_Levels - level);
    return px >= 0 && pz >= 0 && px < perSide && pz < perSide;
}

float Heightmap::GetMaximumHeightError(int32_t px, int32_t pz, int32_t level) const
{
    return IsPatch(px, pz, level) ? m_PrecomputedError[size_t(GetPatchIndex(px, pz, level))] : 0.0f;
}

AABB Heightmap::GetPatchBounds(int32_t px, int32_t pz, int32_t level) const
{
    if (!IsPatch(px, pz, level))
        return AABB();
    const size_t k = size_t(GetPatchIndex(px, pz, level));
    const float x0 = float((kPatchCells * px) << level) * m_Scale.x;
    const float x1 = float((kPatchCells * (px + 1)) << level) * m_Scale.x;
    const float z0 = float((kPatchCells * pz) << level) * m_Scale.z;
    const float z1 = float((kPatchCells * (pz + 1)) << level) * m_Scale.z;
    const float y0 = m_MinMaxPatchHeights[2 * k] * m_Scale.y;
    const float y1 = m_MinMaxPatchHeights[2 * k + 1] * m_Scale.y;
    return AABB(Vector3f((x1 + x0) / 2.0f, (y1 + y0) / 2.0f, (z1 + z0) / 2.0f),
                Vector3f((x1 - x0) / 2.0f, (y1 - y0) / 2.0f, (z1 - z0) / 2.0f));
}

void Heightmap::UpdatePatchMesh(VBO& vbo, TerrainPatchDrawRecord& record, int32_t px, int32_t pz, int32_t level,
                                const TerrainNeighborLinks* renderer) const
{
    if (!IsPatch(px, pz, level))
        return;
    PatchVertex vertices[kPatchVertexCount];
    const int32_t step = 1 << level;
    const float heightScale = m_Scale.y / kMaxRawHeight;
    const float u0 = float((kPatchCells * px) << level) / float(m_Width - 1);
    const float v0 = float((kPatchCells * pz) << level) / float(m_Height - 1);
    const float uStep = float(step) * (1.0f / float(m_Width - 1));
    const float vStep = float(step) * (1.0f / float(m_Height - 1));
    for (int32_t i = 0; i < kPatchSamples; ++i)
        for (int32_t j = 0; j < kPatchSamples; ++j)
        {
            const int32_t sx = kPatchCells * px + i;
            const int32_t sz = kPatchCells * pz + j;
            PatchVertex& vertex = vertices[i * kPatchSamples + j];
            const int16_t raw = m_Heights[size_t(sz * step) + size_t(sx * step) * size_t(m_Height)];
            vertex.position = Vector3f((m_Scale.x * float(sx)) * float(step), heightScale * float(raw),
                                       (m_Scale.z * float(sz)) * float(step));
            vertex.uv = Vector2f(u0 + uStep * float(i), v0 + vStep * float(j));
            vertex.normal = ComputeNormalAcrossNeighbors(sx * step, sz * step, renderer);
        }

    VertexBufferData data;
    const auto channel = [&data](ShaderChannel which, uint8_t offset, uint8_t dimension) {
        data.channels[static_cast<int>(which)] =
            ChannelInfo{0, offset, static_cast<uint8_t>(VertexChannelFormat::Float), dimension};
    };
    channel(ShaderChannel::Vertex, 0, 3);
    channel(ShaderChannel::Normal, 12, 3);
    // Both texture coordinate sets read the one UV pair.
    channel(ShaderChannel::TexCoord0, 24, 2);
    channel(ShaderChannel::TexCoord1, 24, 2);
    data.streams[0].channelMask = (1u << int(ShaderChannel::Vertex)) | (1u << int(ShaderChannel::Normal)) |
                                  (1u << int(ShaderChannel::TexCoord0)) | (1u << int(ShaderChannel::TexCoord1));
    data.streams[0].offset = 0;
    data.streams[0].stride = sizeof(PatchVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = kPatchVertexCount;
    vbo.UploadVertices(data);
    record.vertexCount = kPatchVertexCount;
    record.bounds = GetPatchBounds(px, pz, level);
}

void Heightmap::UpdatePatchIndices(VBO& vbo, TerrainPatchDrawRecord& record, uint32_t edgeMask) const
{
    uint32_t count = 0;
    const uint16_t* strip = GetPatchIndexStrip(edgeMask, count);
    if (strip == nullptr)
        return;
    vbo.UploadIndices(strip, static_cast<int>(count));
    record.indexCount = static_cast<int32_t>(count);
    record.topology = static_cast<int32_t>(GfxPrimitiveType::TriangleStrip);
}
