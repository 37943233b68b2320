#pragma once
// The workspace of carving one tile: its ground polygons relative to the tile's centre, cut by
// carve shapes, with vertices welded on a grid of 2^-14 of the tile's width through a fixed
// hash (4096 buckets, 16-bit chains) rather than a search over every vertex. A set is kept from
// tile to tile (the manager's carving state keeps one), so its storage is the module's.

#include "Modules/Navigation/Carving/CarveShape.h"
#include "Modules/Navigation/Core/NavTileFormat.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

struct CarvePolygon
{
    uint16_t neis[kNavMaxPolyVerts]; // 0 none, else polygon index + 1
    uint16_t verts[kNavMaxPolyVerts];
    uint8_t vertCount;
    uint8_t carved; // 1 for pieces made by carving
};

class CarvePolySet
{
public:
    // 16-bit indices with 0xFFFF marking the end of a chain.
    static constexpr int kMaxVertices = 0xFFFF;
    static constexpr int kBucketCount = 4096;
    static constexpr uint16_t kEnd = 0xFFFF;

    CarvePolySet();
    ~CarvePolySet();
    CarvePolySet(const CarvePolySet&) = delete;
    CarvePolySet& operator=(const CarvePolySet&) = delete;

    // The grid of a tile spanning minX..maxX, empty, with room for about `vertices` vertices and
    // `polygons` polygons; false when that width gives no usable grid or memory runs out. A set
    // may be initialised again for the next tile.
    bool Init(float minX, float maxX, size_t vertices = 0, size_t polygons = 0);
    float Cell() const { return m_Cell; }

    // Snapped; -1 once the vertex limit is reached (Overflowed then reports it).
    int AddVertex(const float* point);
    int FindOrAddVertex(const float* point);
    void AddPolygon(const uint16_t* verts, int count, int32_t source);
    void AddPolygonFromPoints(const float (*points)[3], int count, int32_t source, uint8_t carved);
    // Each shape over the polygons present when it starts; true when anything was cut.
    bool CarveByShapes(const CarveShape* shapes, int shapeCount);
    // Only referenced vertices stay, numbered in the order the polygons first use them.
    void CompactVertices();
    void BuildNeighbours();

    // More vertices were wanted than 16-bit indices can name, or memory ran out.
    bool Overflowed() const { return m_WantedVertices > kMaxVertices || m_OutOfMemory; }
    bool OutOfMemory() const { return m_OutOfMemory; }
    int WantedVertices() const { return m_WantedVertices; }

    size_t PolygonCount() const { return m_Polygons.size(); }
    const CarvePolygon& Polygon(size_t index) const { return m_Polygons[index]; }
    int32_t Source(size_t index) const { return m_Sources[index]; }
    size_t VertexCount() const { return m_Vertices.size() / 3; }
    const float* Vertex(size_t index) const { return &m_Vertices[index * 3]; }

private:
    int Insert(const float* snapped, uint32_t bucket);
    void Snap(const float* point, float* snapped, uint32_t& bucket) const;

    struct Edge
    {
        uint16_t other;
        uint32_t polygon;
        uint8_t edge;
        int32_t next;
    };

    DynamicArray<CarvePolygon> m_Polygons{kMemDynamicArray};
    DynamicArray<int32_t> m_Sources{kMemDynamicArray};
    DynamicArray<float> m_Vertices{kMemNavigation};
    // Scratch of compaction and neighbour building, kept with their capacity like the rest, so a
    // set carving tile after tile allocates only while it grows.
    DynamicArray<int32_t> m_Remap{kMemNavigation};
    DynamicArray<float> m_Kept{kMemNavigation};
    DynamicArray<Edge> m_Edges{kMemNavigation};
    uint16_t* m_Buckets = nullptr;
    uint16_t* m_Chain = nullptr;
    float m_Cell = 0.0f;
    int m_WantedVertices = 0;
    bool m_OutOfMemory = false;
};
