#pragma once

#include <cstdint>
#include <vector>

// Sample formats of a height field: 16-bit signed heights, each sample with the 7-bit materials
// of its cell's two triangles and the flag of the diagonal they are split along.
enum NxHeightFieldFormat : uint32_t
{
    NX_HF_S16_TM = 1,
};

// One 32-bit sample: the height in bits 0-15, the first triangle's material in bits 16-22,
// the tessellation flag in bit 23, the second triangle's material in bits 24-30.
struct NxHeightFieldSample
{
    uint32_t bits = 0;

    int16_t height() const { return static_cast<int16_t>(bits & 0xFFFFu); }
    uint8_t materialIndex0() const { return static_cast<uint8_t>((bits >> 16) & 0x7Fu); }
    // Set: the cell from this sample is split along its diagonal to the sample one row and one
    // column further; clear: along the other diagonal.
    bool tessFlag() const { return (bits & (1u << 23)) != 0; }
    uint8_t materialIndex1() const { return static_cast<uint8_t>((bits >> 24) & 0x7Fu); }

    static NxHeightFieldSample make(int16_t height, uint8_t material0, bool tessFlag, uint8_t material1)
    {
        return NxHeightFieldSample{static_cast<uint16_t>(height) | (uint32_t(material0 & 0x7Fu) << 16) |
                                   (tessFlag ? 1u << 23 : 0u) | (uint32_t(material1 & 0x7Fu) << 24)};
    }
};
static_assert(sizeof(NxHeightFieldSample) == 4);

// What a height field is made or reloaded from: rows × columns samples (row r, column c at
// r × columns + c), sampleStride bytes apart. Rows run along the shape's x axis, columns along
// its z axis. The extent, thickness, edge threshold and flags are kept for the caller.
struct NxHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    uint32_t format = NX_HF_S16_TM;
    uint32_t sampleStride = sizeof(NxHeightFieldSample);
    const void* samples = nullptr;
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // Refused: fewer than 2 or more than kMaxSide rows or columns, no samples, a stride below a
    // sample, another format, a value that is not finite.
    bool isValid() const;
    static constexpr uint32_t kMaxSide = 32768;
};

// A grid of heights that height-field shapes stand on; shapes see it through their own height,
// row and column scales. Made and released by the SDK; a release while shapes still use it
// frees it when the last of them goes.
class NxHeightField
{
public:
    explicit NxHeightField(const NxHeightFieldDesc& desc);
    NxHeightField(const NxHeightField&) = delete;
    NxHeightField& operator=(const NxHeightField&) = delete;

    // Takes the new samples and settings; false, with nothing changed, for a description
    // isValid refuses. Shapes on the field see the new heights at once; their bounds follow when
    // their actor's shapes are built again.
    bool loadFromDesc(const NxHeightFieldDesc& desc);

    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    uint32_t getFormat() const { return m_Format; }
    float getVerticalExtent() const { return m_VerticalExtent; }
    float getThickness() const { return m_Thickness; }
    float getConvexEdgeThreshold() const { return m_ConvexEdgeThreshold; }
    uint32_t getFlags() const { return m_Flags; }
    // Row and column within the grid.
    NxHeightFieldSample getSample(uint32_t row, uint32_t column) const { return m_Samples[row * m_Columns + column]; }
    int16_t getMinHeight() const { return m_MinHeight; }
    int16_t getMaxHeight() const { return m_MaxHeight; }

    // Two triangles per cell, cells row by row, the first of cell (row, column) numbered
    // 2 × (row × (columns − 1) + column). Split along the diagonal, the first holds the corner one
    // row further; split across it, the first holds the cell's own corner.
    uint32_t getTriangleCount() const { return 2 * (m_Rows - 1) * (m_Columns - 1); }
    // The triangle's 7-bit material; 0 for an index beyond the grid.
    uint8_t getTriangleMaterial(uint32_t triangleIndex) const;
    // The triangle's corners as (row, column) pairs, in the order that faces +y.
    void getTriangleCorners(uint32_t triangleIndex, uint32_t rows[3], uint32_t columns[3]) const;

    // How many library shapes stand on the field.
    uint32_t getReferenceCount() const { return m_References; }

private:
    friend class NxPhysicsSDK;
    friend class NxHeightFieldLibraryShape;

    void Take(const NxHeightFieldDesc& desc);

    std::vector<NxHeightFieldSample> m_Samples;
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    uint32_t m_Format = NX_HF_S16_TM;
    float m_VerticalExtent = 0.0f;
    float m_Thickness = 0.0f;
    float m_ConvexEdgeThreshold = 0.0f;
    uint32_t m_Flags = 0;
    int16_t m_MinHeight = 0;
    int16_t m_MaxHeight = 0;
    mutable uint32_t m_References = 0;
    // Released by the SDK while shapes used it: the last shape frees it.
    bool m_Released = false;
};
