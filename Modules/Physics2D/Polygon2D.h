#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <vector>

class Sprite;

// Closed paths of points in collider space: what a polygon collider is made of. A path inside
// another cuts a hole; the order of the paths matters only to SetPath.
class Polygon2D
{
public:
    using Path = DynamicArray<Vector2f>;

    // One path: the square from (-1, -1) to (1, 1).
    Polygon2D();

    void Reset();
    void Clear() { m_Paths.clear(); }
    size_t GetPathCount() const { return m_Paths.size(); }
    const Path& GetPath(size_t index) const { return m_Paths[index]; }
    // New paths are empty; surplus paths go.
    void SetPathCount(size_t count);
    // Logs "Failed setting path. Index is out of bounds." and changes nothing for an index outside
    // the paths, except index 0 of an empty polygon, which makes the first path.
    void SetPath(int32_t index, const Vector2f* points, size_t count);
    // The sprite's outline paths in its units, each point moved by the offset.
    void GenerateFromSprite(Sprite& sprite, const Vector2f& offset, int alphaTolerance, bool detectHoles,
                            int extrude, float detail);

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    std::vector<Path> m_Paths;
};

// n points on an ellipse, starting straight above the centre and going clockwise; the polygon
// becomes that one path.
void MakeRegularPolygonPath(int32_t vertexCount, Polygon2D& polygon, float radiusX, float radiusY, float centerX,
                            float centerY);
