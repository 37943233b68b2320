#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>

class NxHeightField;
struct NxShapeDesc;

// The simulation library's geometry of a height-field shape: the library's height-field shape,
// with the field's own grid in place of the library's. Its vertices stand at (row × row scale,
// height × height scale, column × column scale) from the shape's origin, not about the grid's
// centre as the library would put them, so the shape's pose is the field's corner as callers
// expect; each cell is split along the diagonal its tessellation flag names, so ray hits meet
// the heights the terrain interpolates; triangles of the hole material are never handed out.
// Ray casts must pass btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator, or the
// library's own ray walk (which knows neither holes nor the diagonals) would be used.
class NxHeightFieldLibraryShape final : public btHeightfieldTerrainShape
{
public:
    NxHeightFieldLibraryShape(const NxHeightField& field, const NxShapeDesc& desc);
    ~NxHeightFieldLibraryShape() override;

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
    // Hands out, with their triangle indices, the triangles of the cells the box overlaps.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    const char* getName() const override { return "KITHEIGHTFIELD"; }

    const NxHeightField& getField() const { return *m_Field; }
    // The material a contact or ray hit on the triangle reports: its 7-bit index with the
    // shape's high bits.
    uint16_t getTriangleMaterialIndex(uint32_t triangleIndex) const;

protected:
    btScalar getRawHeightFieldValue(int row, int column) const override;

private:
    btVector3 Vertex(uint32_t row, uint32_t column) const;

    const NxHeightField* m_Field;
    float m_HeightScale;
    float m_RowScale;
    float m_ColumnScale;
    uint16_t m_MaterialHighBits;
    uint16_t m_HoleMaterial;
};
