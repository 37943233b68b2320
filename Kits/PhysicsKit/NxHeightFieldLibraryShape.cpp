#include "Kits/PhysicsKit/NxHeightFieldLibraryShape.h"

#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxShapeDesc.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr int kUpAxisY = 1;

// The range of cells (first, last, inclusive) whose span of scaled steps meets [low, high];
// false when none does.
bool CellRange(float low, float high, float scale, uint32_t sampleCount, uint32_t& first, uint32_t& last)
{
    float a = low / scale;
    float b = high / scale;
    if (a > b)
        std::swap(a, b);
    const float end = float(sampleCount - 1);
    if (!(b >= 0.0f) || !(a <= end))
        return false;
    a = std::max(a, 0.0f);
    b = std::min(b, end);
    first = std::min(uint32_t(std::floor(a)), sampleCount - 2);
    last = std::min(uint32_t(std::floor(b)), sampleCount - 2);
    return true;
}
} // namespace

NxHeightFieldLibraryShape::NxHeightFieldLibraryShape(const NxHeightField& field, const NxShapeDesc& desc)
    : btHeightfieldTerrainShape(int(field.getNbRows()), int(field.getNbColumns()), field.m_Samples.data(),
                                desc.heightScale, std::min(field.getMinHeight() * desc.heightScale, field.getMaxHeight() * desc.heightScale),
                                std::max(field.getMinHeight() * desc.heightScale, field.getMaxHeight() * desc.heightScale),
                                kUpAxisY, PHY_SHORT, true),
      m_Field(&field), m_HeightScale(desc.heightScale), m_RowScale(desc.rowScale), m_ColumnScale(desc.columnScale),
      m_MaterialHighBits(desc.materialIndexHighBits), m_HoleMaterial(desc.holeMaterial)
{
    ++field.m_References;
}

NxHeightFieldLibraryShape::~NxHeightFieldLibraryShape()
{
    if (--m_Field->m_References == 0 && m_Field->m_Released)
        NxKitDelete(const_cast<NxHeightField*>(m_Field));
}

btScalar NxHeightFieldLibraryShape::getRawHeightFieldValue(int row, int column) const
{
    return btScalar(m_Field->getSample(uint32_t(row), uint32_t(column)).height());
}

btVector3 NxHeightFieldLibraryShape::Vertex(uint32_t row, uint32_t column) const
{
    return btVector3(float(row) * m_RowScale, float(m_Field->getSample(row, column).height()) * m_HeightScale,
                     float(column) * m_ColumnScale);
}

uint16_t NxHeightFieldLibraryShape::getTriangleMaterialIndex(uint32_t triangleIndex) const
{
    return uint16_t((m_MaterialHighBits << 7) | m_Field->getTriangleMaterial(triangleIndex));
}

void NxHeightFieldLibraryShape::getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const
{
    const float x = float(m_Field->getNbRows() - 1) * m_RowScale;
    const float z = float(m_Field->getNbColumns() - 1) * m_ColumnScale;
    const float y0 = float(m_Field->getMinHeight()) * m_HeightScale;
    const float y1 = float(m_Field->getMaxHeight()) * m_HeightScale;
    const btVector3 low(std::min(0.0f, x), std::min(y0, y1), std::min(0.0f, z));
    const btVector3 high(std::max(0.0f, x), std::max(y0, y1), std::max(0.0f, z));
    btTransformAabb(low, high, getMargin(), transform, aabbMin, aabbMax);
}

void NxHeightFieldLibraryShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                    const btVector3& aabbMax) const
{
    const NxHeightField& field = *m_Field;
    uint32_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    if (!CellRange(aabbMin.x(), aabbMax.x(), m_RowScale, field.getNbRows(), firstRow, lastRow) ||
        !CellRange(aabbMin.z(), aabbMax.z(), m_ColumnScale, field.getNbColumns(), firstColumn, lastColumn))
        return;
    const uint32_t cellsPerRow = field.getNbColumns() - 1;
    for (uint32_t row = firstRow; row <= lastRow; ++row)
    {
        for (uint32_t column = firstColumn; column <= lastColumn; ++column)
        {
            // Cells wholly above or below the box hold nothing for it.
            const float h00 = float(field.getSample(row, column).height()) * m_HeightScale;
            const float h10 = float(field.getSample(row + 1, column).height()) * m_HeightScale;
            const float h01 = float(field.getSample(row, column + 1).height()) * m_HeightScale;
            const float h11 = float(field.getSample(row + 1, column + 1).height()) * m_HeightScale;
            if (std::max({h00, h10, h01, h11}) < aabbMin.y() || std::min({h00, h10, h01, h11}) > aabbMax.y())
                continue;
            const uint32_t first = 2 * (row * cellsPerRow + column);
            for (uint32_t triangle = first; triangle < first + 2; ++triangle)
            {
                if (field.getTriangleMaterial(triangle) == m_HoleMaterial)
                    continue;
                uint32_t rows[3];
                uint32_t columns[3];
                field.getTriangleCorners(triangle, rows, columns);
                btVector3 corners[3] = {Vertex(rows[0], columns[0]), Vertex(rows[1], columns[1]),
                                        Vertex(rows[2], columns[2])};
                callback->processTriangle(corners, 0, int(triangle));
            }
        }
    }
}
