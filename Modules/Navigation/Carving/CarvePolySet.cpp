#include "Modules/Navigation/Carving/CarvePolySet.h"

#include "Modules/Navigation/Carving/CarveClipping.h"
#include "Modules/Navigation/Core/NavGeometry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kGridLimit = 1 << 30;

uint16_t* AllocateShorts(size_t count)
{
    return static_cast<uint16_t*>(
        MemoryAllocate(count * sizeof(uint16_t), alignof(uint16_t), kMemNavigation, kAllocateOptionNone, "", __LINE__));
}
} // namespace

CarvePolySet::CarvePolySet() = default;

CarvePolySet::~CarvePolySet()
{
    MemoryFree(m_Buckets, kMemNavigation);
    MemoryFree(m_Chain, kMemNavigation);
}

bool CarvePolySet::Init(float minX, float maxX, size_t vertices, size_t polygons)
{
    const float q = (maxX - minX) / 16384.0f;
    const float steps = std::trunc(1.0f / q);
    // The step is the reciprocal of an integer; a tile too wide or too narrow has none.
    if (!(q > 0.0f) || !std::isfinite(q) || !(steps >= 1.0f) || !std::isfinite(steps))
        return false;
    m_Cell = 1.0f / steps;
    if (m_Buckets == nullptr)
        m_Buckets = AllocateShorts(kBucketCount);
    if (m_Chain == nullptr)
        m_Chain = AllocateShorts(kMaxVertices + 1);
    if (m_Buckets == nullptr || m_Chain == nullptr)
    {
        m_OutOfMemory = true;
        return false;
    }
    std::memset(m_Buckets, 0xFF, kBucketCount * sizeof(uint16_t));
    m_Polygons.ResizeUninitialized(0);
    m_Sources.ResizeUninitialized(0);
    m_Vertices.ResizeUninitialized(0);
    m_WantedVertices = 0;
    m_OutOfMemory = false;
    // Growing by doubling from nothing would allocate again and again on every tile.
    if (!m_Polygons.Reserve(polygons) || !m_Sources.Reserve(polygons) || !m_Vertices.Reserve(vertices * 3))
    {
        m_OutOfMemory = true;
        return false;
    }
    return true;
}

void CarvePolySet::Snap(const float* point, float* snapped, uint32_t& bucket) const
{
    uint32_t keys[3];
    for (int k = 0; k < 3; ++k)
    {
        const float steps = std::floor(point[k] / m_Cell + 0.5f);
        snapped[k] = m_Cell * steps;
        keys[k] = static_cast<uint32_t>(NavClampToInt(steps, -kGridLimit, kGridLimit));
    }
    bucket = (keys[0] * 0x8DA6B343u + keys[1] * 0xD8163841u + keys[2] * 0xCB1AB31Fu) & 0xFFFu;
}

int CarvePolySet::Insert(const float* snapped, uint32_t bucket)
{
    ++m_WantedVertices;
    const size_t index = VertexCount();
    if (index >= static_cast<size_t>(kMaxVertices) || !m_Vertices.Reserve(m_Vertices.size() + 3))
    {
        m_OutOfMemory = m_OutOfMemory || index < static_cast<size_t>(kMaxVertices);
        return -1;
    }
    m_Chain[index] = m_Buckets[bucket];
    m_Buckets[bucket] = static_cast<uint16_t>(index);
    for (int k = 0; k < 3; ++k)
        m_Vertices.push_back(snapped[k]);
    return static_cast<int>(index);
}

int CarvePolySet::AddVertex(const float* point)
{
    float snapped[3];
    uint32_t bucket = 0;
    Snap(point, snapped, bucket);
    return Insert(snapped, bucket);
}

int CarvePolySet::FindOrAddVertex(const float* point)
{
    float snapped[3];
    uint32_t bucket = 0;
    Snap(point, snapped, bucket);
    for (uint16_t i = m_Buckets[bucket]; i != kEnd; i = m_Chain[i])
    {
        const float* v = Vertex(i);
        if (v[0] == snapped[0] && v[1] == snapped[1] && v[2] == snapped[2])
            return i;
    }
    return Insert(snapped, bucket);
}

void CarvePolySet::AddPolygon(const uint16_t* verts, int count, int32_t source)
{
    CarvePolygon polygon{};
    polygon.vertCount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i)
        polygon.verts[i] = verts[i];
    const size_t before = m_Polygons.size();
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
    if (m_Polygons.size() == before || m_Sources.size() != m_Polygons.size())
        m_OutOfMemory = true;
}

void CarvePolySet::AddPolygonFromPoints(const float (*points)[3], int count, int32_t source, uint8_t carved)
{
    CarvePolygon polygon{};
    polygon.vertCount = static_cast<uint8_t>(count);
    polygon.carved = carved;
    for (int i = 0; i < count; ++i)
    {
        const int index = FindOrAddVertex(points[i]);
        if (index < 0)
            return;
        polygon.verts[i] = static_cast<uint16_t>(index);
    }
    const size_t before = m_Polygons.size();
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
    if (m_Polygons.size() == before || m_Sources.size() != m_Polygons.size())
        m_OutOfMemory = true;
}

bool CarvePolySet::CarveByShapes(const CarveShape* shapes, int shapeCount)
{
    bool cut = false;
    CarvePoints points;
    CarvePoints inside;
    CarvePieces pieces;
    for (int s = 0; s < shapeCount && !Overflowed(); ++s)
    {
        const CarveShape& shape = shapes[s];
        const size_t count = m_Polygons.size();
        size_t removed = 0;
        for (size_t k = 0; k < count; ++k)
        {
            const CarvePolygon polygon = m_Polygons[k];
            const int32_t source = m_Sources[k];
            points.count = 0;
            for (int v = 0; v < polygon.vertCount; ++v)
                points.Add(Vertex(polygon.verts[v]), 0);
            if (!ClipPolygonByShape(points, shape, m_Cell, inside))
                continue;
            SubtractClippedPart(points, inside, shape, m_Cell, pieces);
            MergeIntoConvexPolygons(pieces);
            // Slots below `removed` collect the polygons to drop, so the rest keep their order.
            m_Polygons[k] = m_Polygons[removed];
            m_Sources[k] = m_Sources[removed];
            ++removed;
            for (int p = 0; p < pieces.count; ++p)
                AddPolygonFromPoints(pieces.items[p].p, pieces.items[p].count, source, 1);
            cut = true;
        }
        if (removed > 0)
        {
            const size_t kept = m_Polygons.size() - removed;
            std::memmove(m_Polygons.data(), m_Polygons.data() + removed, kept * sizeof(CarvePolygon));
            std::memmove(m_Sources.data(), m_Sources.data() + removed, kept * sizeof(int32_t));
            m_Polygons.ResizeUninitialized(kept);
            m_Sources.ResizeUninitialized(kept);
        }
    }
    return cut;
}

void CarvePolySet::CompactVertices()
{
    const size_t vertexCount = VertexCount();
    DynamicArray<int32_t>& remap = m_Remap;
    DynamicArray<float>& kept = m_Kept;
    remap.ResizeUninitialized(0);
    kept.ResizeUninitialized(0);
    remap.ResizeWithValue(vertexCount, -1);
    if (remap.size() != vertexCount || !kept.Reserve(m_Vertices.size()))
    {
        m_OutOfMemory = true;
        return;
    }
    for (CarvePolygon& polygon : m_Polygons)
    {
        for (int v = 0; v < polygon.vertCount; ++v)
        {
            int32_t& target = remap[polygon.verts[v]];
            if (target == -1)
            {
                target = static_cast<int32_t>(kept.size() / 3);
                const float* position = Vertex(polygon.verts[v]);
                kept.push_back(position[0]);
                kept.push_back(position[1]);
                kept.push_back(position[2]);
            }
            polygon.verts[v] = static_cast<uint16_t>(target);
        }
    }
    m_Vertices.ResizeUninitialized(0);
    for (float value : kept)
        m_Vertices.push_back(value);
}

void CarvePolySet::BuildNeighbours()
{
    DynamicArray<int32_t>& heads = m_Remap;
    DynamicArray<Edge>& edges = m_Edges;
    heads.ResizeUninitialized(0);
    edges.ResizeUninitialized(0);
    heads.ResizeWithValue(VertexCount(), -1);
    if (heads.size() != VertexCount() || !edges.Reserve(m_Polygons.size() * kNavMaxPolyVerts))
    {
        m_OutOfMemory = true;
        return;
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarvePolygon& polygon = m_Polygons[p];
        for (int k = 0; k < polygon.vertCount; ++k)
        {
            polygon.neis[k] = 0;
            const uint16_t a = polygon.verts[k];
            const uint16_t b = polygon.verts[k + 1 == polygon.vertCount ? 0 : k + 1];
            if (a >= b)
                continue;
            edges.push_back({b, static_cast<uint32_t>(p), static_cast<uint8_t>(k), heads[a]});
            heads[a] = static_cast<int32_t>(edges.size() - 1);
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarvePolygon& polygon = m_Polygons[p];
        for (int k = 0; k < polygon.vertCount; ++k)
        {
            const uint16_t a = polygon.verts[k];
            const uint16_t b = polygon.verts[k + 1 == polygon.vertCount ? 0 : k + 1];
            if (a <= b)
                continue;
            for (int32_t e = heads[b]; e != -1; e = edges[static_cast<size_t>(e)].next)
            {
                const Edge& match = edges[static_cast<size_t>(e)];
                if (match.other != a)
                    continue;
                polygon.neis[k] = static_cast<uint16_t>(match.polygon + 1);
                m_Polygons[match.polygon].neis[match.edge] = static_cast<uint16_t>(p + 1);
                break;
            }
        }
    }
}
