#include "Runtime/Textures/SpriteOutline.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kAutoDetailScale = 0.00040690103f;
constexpr float kMinimumContourArea = 4.0f;
constexpr int kMaxExtrusion = 32;
constexpr size_t kMaxVerticesOfIndexedMesh = 65535;

// Lattice steps by direction number.
constexpr int kStepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int DirectionOf(int dx, int dy)
{
    for (int direction = 0; direction < 8; ++direction)
    {
        if (kStepX[direction] == (dx > 0) - (dx < 0) && kStepY[direction] == (dy > 0) - (dy < 0))
            return direction;
    }
    return 0;
}

// A rectangle edge as a pixel column or row inside [0, limit]; non-finite edges fall to 0.
int PixelEdge(float value, bool roundUp, int limit)
{
    if (!std::isfinite(value))
        return 0;
    const float rounded = roundUp ? std::ceil(value) : std::floor(value);
    return static_cast<int>(std::clamp(rounded, 0.0f, static_cast<float>(limit)));
}
// Region pixels to sprite-local units.
Vector2f MapToLocal(Vector2f p, Vector2f origin, float pixelsToUnits)
{
    return Vector2f((p.x - origin.x) / pixelsToUnits, (p.y - origin.y) / pixelsToUnits);
}
} // namespace

bool StoreSpriteOutlineMesh(const std::vector<Vector2f>& vertices, const std::vector<int>& indices,
                            Vector2f origin, float pixelsToUnits, std::vector<SpriteVertex>& outVertices, std::vector<uint16_t>& outIndices, int instanceID)
{
    if (vertices.size() > kMaxVerticesOfIndexedMesh)
    {
        ReportLogMessage("Sprite outline tessellation gives more vertices than 16-bit indices reach; the mesh is left "
                         "unchanged",
                         0, __FILE__, __LINE__, kLogModeError, instanceID);
        return false;
    }
    if (indices.empty())
        return false;
    outVertices.clear();
    outIndices.clear();
    // Reversed end to end, which also turns each triangle's winding.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        outIndices.push_back(static_cast<uint16_t>(*index));
    for (const Vector2f& vertex : vertices)
    {
        const Vector2f local = MapToLocal(vertex, origin, pixelsToUnits);
        SpriteVertex spriteVertex;
        spriteVertex.pos = Vector3f(local.x, local.y, 0.0f);
        spriteVertex.uv = Vector2f(0.0f, 0.0f);
        outVertices.push_back(spriteVertex);
    }
    return true;
}

bool SpriteOutline::NextContourPoint(Vector2f previous, Vector2f current, Vector2f& next) const
{
    const auto cx = static_cast<int>(current.x);
    const auto cy = static_cast<int>(current.y);
    const int from = DirectionOf(static_cast<int>(previous.x) - cx, static_cast<int>(previous.y) - cy);
    for (int k = 1; k <= 8; ++k)
    {
        const int direction = (from + k) % 8;
        const int x = cx + kStepX[direction];
        const int y = cy + kStepY[direction];
        if (m_Work.Get(x, y))
        {
            next = Vector2f(static_cast<float>(x), static_cast<float>(y));
            return true;
        }
    }
    return false;
}

// A parity fill from the start's column: it clears the inside of an outer contour and sets the
// inside of its holes, so that the next search finds the holes.
void SpriteOutline::ConsumeContour(const std::vector<Vector2f>& points)
{
    const size_t count = points.size();
    if (count == 0)
        return;
    const auto startX = static_cast<int>(points.front().x);
    const auto toggleSpan = [this, startX](int column, int row) {
        for (int x = std::min(column, startX); x <= std::max(column, startX) - 1; ++x)
            m_Work.Toggle(x, row);
    };
    auto previousRow = static_cast<int>(points.back().y);
    size_t k = 0;
    while (k < count)
    {
        const auto row = static_cast<int>(points[k].y);
        auto column = static_cast<int>(points[k].x);
        size_t j = k;
        while (j + 1 < count && static_cast<int>(points[j + 1].y) == row)
        {
            const auto x = static_cast<int>(points[j].x);
            const auto nextX = static_cast<int>(points[j + 1].x);
            if ((nextX > x && previousRow < row) || (nextX < x && previousRow > row))
                column = nextX;
            ++j;
        }
        toggleSpan(column, row);
        const auto nextRow = static_cast<int>(points[(j + 1) % count].y);
        // Leaving back towards the row it came from: a local extreme crosses nothing.
        if (nextRow == previousRow)
            toggleSpan(column, row);
        previousRow = row;
        k = j + 1;
    }
    for (const Vector2f& point : points)
        m_Work.Clear(static_cast<int>(point.x), static_cast<int>(point.y));
}

std::optional<SpriteOutline::Contour> SpriteOutline::TraceNextContour()
{
    const int width = m_Work.GetWidth();
    const int height = m_Work.GetHeight();
    const int64_t latticePoints = static_cast<int64_t>(width + 1) * (height + 1);
    // A closed contour visits a lattice point at most a few times; the bound only guards against
    // masks no solid region makes.
    const int64_t maxSteps = 8 * latticePoints + 8;
    for (int64_t search = 0; search <= latticePoints; ++search)
    {
        const int64_t first = m_Work.FindFirstSet();
        if (first < 0)
            return std::nullopt;
        const Vector2f start(static_cast<float>(m_Work.IndexX(first)), static_cast<float>(m_Work.IndexY(first)));
        Contour contour;
        contour.kind = m_Reference.Get(m_Work.IndexX(first), m_Work.IndexY(first)) ? OutlinePath::kOuter
                                                                                   : OutlinePath::kHole;
        Vector2f previous(start.x - 1.0f, start.y);
        Vector2f current = start;
        float area = 0.0f;
        for (int64_t step = 0; step < maxSteps; ++step)
        {
            contour.points.push_back(current);
            Vector2f next;
            if (!NextContourPoint(previous, current, next))
                break;
            area += (current.x * next.y - current.y * next.x) / 2.0f;
            if (next == start)
                break;
            previous = current;
            current = next;
        }
        ConsumeContour(contour.points);
        if (std::fabs(area) < kMinimumContourArea)
            continue;
        if ((contour.kind == OutlinePath::kOuter && area < 0.0f) || (contour.kind == OutlinePath::kHole && area > 0.0f))
            std::reverse(contour.points.begin(), contour.points.end());
        contour.area = std::fabs(area);
        return contour;
    }
    return std::nullopt;
}

void SpriteOutline::BuildMasks(const uint8_t* pixels, int width, int height, int alphaTolerance, int extrusion)
{
    m_Paths.clear();
    m_Reference.Build(pixels, width, height, alphaTolerance, extrusion);
    m_Work = m_Reference;
}

void SpriteOutline::Generate(const uint8_t* pixels, int width, int height, int alphaTolerance, uint32_t detectHoles,
                             int extrusion, int mode, float detail, float offset)
{
    BuildMasks(pixels, width, height, alphaTolerance, extrusion);
    const bool automaticDetail = detail < 0.0f;
    const float quarterArea = static_cast<float>(width) * static_cast<float>(height) / 4.0f;
    float signedTotal = 0.0f;
    while (std::optional<Contour> contour = TraceNextContour())
    {
        if (contour->kind == OutlinePath::kHole && ((detectHoles & 1u) == 0 || (automaticDetail && contour->area < quarterArea)))
            continue;
        m_Paths.emplace_back(contour->points, width, height, contour->kind, contour->area, offset);
        signedTotal += contour->kind == OutlinePath::kOuter ? contour->area : -contour->area;
    }
    if (automaticDetail)
    {
        float pointBudget = 0.0f;
        for (const OutlinePath& path : m_Paths)
            pointBudget += path.GetKind() == OutlinePath::kOuter ? static_cast<float>(path.GetPoints().size()) - 2.0f : 2.0f;
        detail = ClampDetail(1.0f - kAutoDetailScale * signedTotal / pointBudget);
    }
    for (OutlinePath& path : m_Paths)
    {
        path.Simplify(mode, detail);
        for (OutlinePoint& point : path.GetPoints())
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
}

std::vector<Vector2f> SpriteOutline::GetPath(size_t index) const
{
    std::vector<Vector2f> points;
    for (const OutlinePoint& point : m_Paths[index].GetPoints())
        points.emplace_back(point.x, point.y);
    RemoveCollinearPoints(points);
    return points;
}

std::optional<Rectf> SpriteOutline::GetBounds() const
{
    if (m_Paths.empty())
        return std::nullopt;
    Vector2f low = m_Paths.front().GetBoundsMin();
    Vector2f high = m_Paths.front().GetBoundsMax();
    for (const OutlinePath& path : m_Paths)
    {
        low = Vector2f(std::min(low.x, path.GetBoundsMin().x), std::min(low.y, path.GetBoundsMin().y));
        high = Vector2f(std::max(high.x, path.GetBoundsMax().x), std::max(high.y, path.GetBoundsMax().y));
    }
    return Rectf(low.x, low.y, high.x - low.x, high.y - low.y);
}

void GenerateSpriteOutline(Texture2D* texture, const Rectf& rect, Vector2f offset, int alphaTolerance,
                           uint32_t detectHoles, int extrude, int mode, float pixelsToUnits, float detail,
                           const SpriteOutlineOutputs& outputs)
{
    if (texture == nullptr)
        return;
    const int textureWidth = std::max(texture->GetDataWidth(), 0);
    const int textureHeight = std::max(texture->GetDataHeight(), 0);
    const int x0 = PixelEdge(rect.x, false, textureWidth);
    const int y0 = PixelEdge(rect.y, false, textureHeight);
    const int x1 = std::max(PixelEdge(rect.x + rect.width, true, textureWidth), x0);
    const int y1 = std::max(PixelEdge(rect.y + rect.height, true, textureHeight), y0);
    const int width = x1 - x0;
    const int height = y1 - y0;

    // Block formats decode whole blocks, so a texture smaller than one is read at the block's size.
    const int unit = IsCompressedTextureFormat(texture->GetTextureFormat())
                         ? std::max(GetMinimumDecodeBlock(texture->GetTextureFormat()), 1)
                         : 1;
    const int stride = std::max(textureWidth, unit);
    const size_t fullBytes = static_cast<size_t>(stride) * std::max(textureHeight, unit) * 4;
    auto* full = static_cast<uint8_t*>(MemoryAllocate(std::max<size_t>(fullBytes, 4), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    if (full == nullptr || !texture->GetPixels32Level(0, reinterpret_cast<ColorRGBA*>(full)))
    {
        MemoryFree(full, kMemTempAlloc);
        ReportLogMessage("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                         "the texture readable?",
                         0, __FILE__, __LINE__, kLogModeError, texture->GetInstanceID());
        return;
    }
    const size_t regionBytes = static_cast<size_t>(width) * height * 4;
    auto* region =
        static_cast<uint8_t*>(MemoryAllocate(std::max<size_t>(regionBytes, 4), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    for (int y = 0; y < height; ++y)
        std::memcpy(region + static_cast<size_t>(y) * width * 4, full + (static_cast<size_t>(y0 + y) * stride + x0) * 4,
                    static_cast<size_t>(width) * 4);
    MemoryFree(full, kMemTempAlloc);

    const float passedDetail = detail >= 0.0f ? 1.0f - ClampDetail(detail) : detail;
    const int extrusion =
        extrude == 0 ? 1 : static_cast<int>(std::min(static_cast<uint32_t>(extrude), static_cast<uint32_t>(kMaxExtrusion)));
    SpriteOutline outline;
    outline.Generate(region, width, height, alphaTolerance, detectHoles, extrusion, mode,
                     std::isnan(passedDetail) ? 0.0f : passedDetail, 1.0f);

    const Vector2f origin(static_cast<float>(width) / 2.0f + offset.x - (rect.x - static_cast<float>(x0)),
                          static_cast<float>(height) / 2.0f + offset.y - (rect.y - static_cast<float>(y0)));
    const auto toLocal = [&origin, pixelsToUnits](Vector2f p) { return MapToLocal(p, origin, pixelsToUnits); };
    if (outputs.uvTransform != nullptr)
        *outputs.uvTransform = Vector4f(pixelsToUnits, origin.x + rect.x, pixelsToUnits, origin.y + rect.y);
    if (outputs.paths != nullptr)
    {
        outputs.paths->resize(outline.GetPathCount());
        for (size_t i = 0; i < outline.GetPathCount(); ++i)
        {
            std::vector<Vector2f> path = outline.GetPath(i);
            for (Vector2f& point : path)
                point = toLocal(point);
            (*outputs.paths)[i] = std::move(path);
        }
    }
    if (outputs.vertices != nullptr && outputs.indices != nullptr)
    {
        std::vector<Vector2f> vertices;
        std::vector<int> indices;
        TessellateSpriteOutline(outline, vertices, indices);
        StoreSpriteOutlineMesh(vertices, indices, origin, pixelsToUnits, *outputs.vertices, *outputs.indices,
                               texture->GetInstanceID());
    }
    if (outputs.tightRect != nullptr)
    {
        const std::optional<Rectf> bounds = outline.GetBounds();
        *outputs.tightRect = bounds.value_or(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    }
    MemoryFree(region, kMemTempAlloc);
}
