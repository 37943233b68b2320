#pragma once

#include "Modules/Navigation/Core/dtHeightQuery.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"

struct dtMeshTile;
struct dtTilePoly;

// A terrain whose heightmap completes a baked surface: the terrain data and the corner it was
// placed at when the mesh was baked.
struct HeightmapData
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", 0x200000);
        transfer.Transfer(terrainData, "terrainData");
    }
};

// The height provider of a NavMesh's query: of a polygon's height-mesh triangles and the
// terrains, the surface nearest to the point raised by a little more than the walkable climb.
// Crowd jobs ask it from worker threads: it reads only tile blobs and the terrain list.
class HeightMeshQuery : public dtHeightQuery
{
public:
    void Init(const DynamicArray<HeightmapData>* heightmaps, float verticalOffset)
    {
        m_HeightmapSource = heightmaps;
        m_VerticalOffset = verticalOffset;
    }
    NavStatus getHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* position,
                        float* height) const override;

    static bool HeightFromDetailMesh(const dtMeshTile& tile, const dtTilePoly& poly, const Vector3f& point,
                                     float& height);
    bool HeightFromTerrains(const Vector3f& point, float& height) const;

private:
    const DynamicArray<HeightmapData>* m_HeightmapSource = nullptr;
    float m_VerticalOffset = 0.0f;
};
