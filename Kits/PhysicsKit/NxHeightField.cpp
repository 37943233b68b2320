#include "Kits/PhysicsKit/NxHeightField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool NxHeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && nbRows <= kMaxSide && nbColumns <= kMaxSide && samples != nullptr &&
           sampleStride >= sizeof(NxHeightFieldSample) && format == NX_HF_S16_TM && std::isfinite(verticalExtent) &&
           std::isfinite(thickness) && std::isfinite(convexEdgeThreshold);
}

NxHeightField::NxHeightField(const NxHeightFieldDesc& desc)
{
    Take(desc);
}

bool NxHeightField::loadFromDesc(const NxHeightFieldDesc& desc)
{
    if (!desc.isValid())
        return false;
    Take(desc);
    return true;
}

void NxHeightField::Take(const NxHeightFieldDesc& desc)
{
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Format = desc.format;
    m_VerticalExtent = desc.verticalExtent;
    m_Thickness = desc.thickness;
    m_ConvexEdgeThreshold = desc.convexEdgeThreshold;
    m_Flags = desc.flags;
    const size_t count = size_t(m_Rows) * m_Columns;
    m_Samples.resize(count);
    const auto* source = static_cast<const uint8_t*>(desc.samples);
    if (desc.sampleStride == sizeof(NxHeightFieldSample))
        std::memcpy(m_Samples.data(), source, count * sizeof(NxHeightFieldSample));
    else
        for (size_t i = 0; i < count; ++i)
            std::memcpy(&m_Samples[i], source + i * desc.sampleStride, sizeof(NxHeightFieldSample));
    int16_t low = m_Samples[0].height();
    int16_t high = low;
    for (const NxHeightFieldSample& sample : m_Samples)
    {
        low = std::min(low, sample.height());
        high = std::max(high, sample.height());
    }
    m_MinHeight = low;
    m_MaxHeight = high;
}

uint8_t NxHeightField::getTriangleMaterial(uint32_t triangleIndex) const
{
    if (triangleIndex >= getTriangleCount())
        return 0;
    const uint32_t cell = triangleIndex / 2;
    const uint32_t row = cell / (m_Columns - 1);
    const uint32_t column = cell % (m_Columns - 1);
    const NxHeightFieldSample sample = getSample(row, column);
    return (triangleIndex & 1) == 0 ? sample.materialIndex0() : sample.materialIndex1();
}

void NxHeightField::getTriangleCorners(uint32_t triangleIndex, uint32_t rows[3], uint32_t columns[3]) const
{
    const uint32_t cell = triangleIndex / 2;
    const uint32_t r = cell / (m_Columns - 1);
    const uint32_t c = cell % (m_Columns - 1);
    const bool second = (triangleIndex & 1) != 0;
    // Corners as (row offset, column offset), each triangle wound to face +y.
    static constexpr uint32_t kAlongDiagonal[2][3][2] = {{{0, 0}, {1, 1}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}};
    static constexpr uint32_t kAcrossDiagonal[2][3][2] = {{{0, 0}, {0, 1}, {1, 0}}, {{1, 0}, {0, 1}, {1, 1}}};
    const auto& corners = getSample(r, c).tessFlag() ? kAlongDiagonal[second] : kAcrossDiagonal[second];
    for (int i = 0; i < 3; ++i)
    {
        rows[i] = r + corners[i][0];
        columns[i] = c + corners[i][1];
    }
}
