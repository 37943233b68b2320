#include "Modules/Physics2D/PolygonTessellation2D.h"

#include <GL/glu.h>

#include <array>
#include <deque>
#include <memory>

namespace
{
// What the tessellator's callbacks collect: every triangle corner, and the vertices it makes
// where edges cross (they must outlive the tessellation, so they sit in a deque).
struct TessellationState
{
    std::deque<std::array<GLdouble, 3>> vertices;
    std::vector<const GLdouble*> corners;
    bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum, void*) {}
void GLAPIENTRY OnEnd(void*) {}
// Asking for edge flags makes the tessellator give separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    static_cast<TessellationState*>(data)->corners.push_back(static_cast<const GLdouble*>(vertex));
}

void GLAPIENTRY OnCombine(GLdouble coordinates[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* state = static_cast<TessellationState*>(data);
    state->vertices.push_back({coordinates[0], coordinates[1], 0.0});
    *out = state->vertices.back().data();
}

void GLAPIENTRY OnError(GLenum, void* data)
{
    static_cast<TessellationState*>(data)->failed = true;
}

struct TessellatorDeleter
{
    void operator()(GLUtesselator* tessellator) const { gluDeleteTess(tessellator); }
};

double Cross(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// A corner turning clockwise makes a piece concave; straight runs are allowed (the hull drops them).
bool IsConvex(const std::vector<Vector2f>& loop)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (Cross(loop[i], loop[(i + 1) % n], loop[(i + 2) % n]) < -1e-9)
            return false;
    }
    return true;
}

// The union of two counter-clockwise loops across an edge a -> b of `first` that `second` runs
// b -> a; empty when they share no edge.
std::vector<Vector2f> MergeAcrossSharedEdge(const std::vector<Vector2f>& first, const std::vector<Vector2f>& second)
{
    const size_t n = first.size();
    const size_t m = second.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f& a = first[i];
        const Vector2f& b = first[(i + 1) % n];
        for (size_t j = 0; j < m; ++j)
        {
            if (!(second[j] == b && second[(j + 1) % m] == a))
                continue;
            std::vector<Vector2f> merged;
            merged.reserve(n + m - 2);
            for (size_t k = 0; k <= i; ++k)
                merged.push_back(first[k]);
            // The second loop from the vertex after a back round to b, skipping both.
            for (size_t k = 2; k < m; ++k)
                merged.push_back(second[(j + k) % m]);
            for (size_t k = i + 1; k < n; ++k)
                merged.push_back(first[k]);
            return merged;
        }
    }
    return {};
}
} // namespace

bool TessellateIntoConvexPieces2D(const std::vector<std::vector<Vector2f>>& contours,
                                  std::vector<ConvexPiece2D>& pieces)
{
    pieces.clear();
    std::unique_ptr<GLUtesselator, TessellatorDeleter> tessellator(gluNewTess());
    if (tessellator == nullptr)
        return false;
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tessellator.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnBegin));
    gluTessCallback(tessellator.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(&OnEnd));
    gluTessCallback(tessellator.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessCallback(tessellator.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tessellator.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tessellator.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    gluTessProperty(tessellator.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tessellator.get(), 0.0, 0.0, 1.0);

    TessellationState state;
    gluTessBeginPolygon(tessellator.get(), &state);
    for (const std::vector<Vector2f>& contour : contours)
    {
        if (contour.empty())
            continue;
        gluTessBeginContour(tessellator.get());
        for (const Vector2f& point : contour)
        {
            state.vertices.push_back({point.x, point.y, 0.0});
            gluTessVertex(tessellator.get(), state.vertices.back().data(), state.vertices.back().data());
        }
        gluTessEndContour(tessellator.get());
    }
    gluTessEndPolygon(tessellator.get());
    if (state.failed || state.corners.size() % 3 != 0)
        return false;

    std::vector<std::vector<Vector2f>> loops;
    loops.reserve(state.corners.size() / 3);
    for (size_t i = 0; i < state.corners.size(); i += 3)
    {
        std::vector<Vector2f> triangle;
        for (size_t k = 0; k < 3; ++k)
            triangle.emplace_back(static_cast<float>(state.corners[i + k][0]), static_cast<float>(state.corners[i + k][1]));
        const double area = Cross(triangle[0], triangle[1], triangle[2]);
        if (area == 0.0)
            continue;
        if (area < 0.0)
            std::swap(triangle[1], triangle[2]);
        loops.push_back(std::move(triangle));
    }

    // Greedy: merge the first pair that stays convex and small enough, until none does.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < loops.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < loops.size() && !merged; ++j)
            {
                if (loops[i].size() + loops[j].size() - 2 > static_cast<size_t>(ConvexPiece2D::kMaxVertices))
                    continue;
                std::vector<Vector2f> candidate = MergeAcrossSharedEdge(loops[i], loops[j]);
                if (candidate.empty() || !IsConvex(candidate))
                    continue;
                loops[i] = std::move(candidate);
                loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }

    pieces.reserve(loops.size());
    for (const std::vector<Vector2f>& loop : loops)
    {
        ConvexPiece2D piece;
        piece.count = static_cast<int32_t>(loop.size());
        for (size_t k = 0; k < loop.size(); ++k)
            piece.vertices[k] = loop[k];
        pieces.push_back(piece);
    }
    return true;
}
