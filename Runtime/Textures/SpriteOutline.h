#pragma once

#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Textures/OutlineMask.h"
#include "Runtime/Textures/OutlinePath.h"

#include <cstdint>
#include <optional>
#include <vector>

class Texture2D;
struct SpriteVertex;

// The closed outlines of the opaque pixels of a region, traced around the corners of solid
// pixels and pushed outward, so that they cover every solid pixel.
class SpriteOutline
{
public:
    // Pixels are RGBA32, row 0 first. detectHoles bit 0 keeps holes; extrusion dilates the solid
    // pixels first; mode and detail go to OutlinePath::Simplify (a negative detail is chosen
    // from the outlines' area and point counts).
    void Generate(const uint8_t* pixels, int width, int height, int alphaTolerance, uint32_t detectHoles, int extrusion,
                  int mode, float detail, float offset);
    // The first step of Generate: the reference and work masks of the region, no paths yet.
    void BuildMasks(const uint8_t* pixels, int width, int height, int alphaTolerance, int extrusion);

    size_t GetPathCount() const { return m_Paths.size(); }
    const OutlinePath& GetOutlinePath(size_t index) const { return m_Paths[index]; }
    // The points of path i without collinear ones.
    std::vector<Vector2f> GetPath(size_t index) const;
    // The union of the paths' bounds; nothing without paths.
    std::optional<Rectf> GetBounds() const;

    struct Contour
    {
        std::vector<Vector2f> points;
        int32_t kind = OutlinePath::kOuter;
        float area = 0.0f;
    };
    // The next contour of the work mask, removed from it; nothing when none is left. Contours
    // under area 4 are passed over.
    std::optional<Contour> TraceNextContour();

private:
    bool NextContourPoint(Vector2f previous, Vector2f current, Vector2f& next) const;
    void ConsumeContour(const std::vector<Vector2f>& points);

    std::vector<OutlinePath> m_Paths;
    OutlineMask m_Reference;
    OutlineMask m_Work;
};

// Tessellates the outline's paths (collinear points removed) with the nonzero winding rule into
// triangles; equal corners within 1e-5 share a vertex, and vertices snap to whole pixels.
// Nothing comes out when there are no paths or the tessellation fails.
void TessellateSpriteOutline(const SpriteOutline& outline, std::vector<Vector2f>& vertices, std::vector<int>& indices);

// The optional outputs of GenerateSpriteOutline; null members are not asked for.
struct SpriteOutlineOutputs
{
    std::vector<std::vector<Vector2f>>* paths = nullptr;
    std::vector<SpriteVertex>* vertices = nullptr;
    std::vector<uint16_t>* indices = nullptr;
    Rectf* tightRect = nullptr;
    Vector4f* uvTransform = nullptr;
};

// Stores tessellated outline vertices (region pixels, taken to local units around the origin) and indices as a sprite
// mesh: indices reversed end to end, 16-bit. Answers false, logging an error and leaving the
// outputs unchanged, when 16-bit indices cannot reach every vertex; an empty tessellation also
// leaves them unchanged.
bool StoreSpriteOutlineMesh(const std::vector<Vector2f>& vertices, const std::vector<int>& indices,
                            Vector2f origin, float pixelsToUnits, std::vector<SpriteVertex>& outVertices, std::vector<uint16_t>& outIndices, int instanceID);

// Outlines the texture's opaque pixels inside rect in sprite-local units (pixelsToUnits pixels a
// unit, offset from the rectangle's centre). Nothing happens when the texture is null; unreadable
// pixels log an error and touch no output.
void GenerateSpriteOutline(Texture2D* texture, const Rectf& rect, Vector2f offset, int alphaTolerance,
                           uint32_t detectHoles, int extrude, int mode, float pixelsToUnits, float detail,
                           const SpriteOutlineOutputs& outputs);
