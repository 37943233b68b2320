#include "Runtime/Textures/SpriteOutline.h"

#include <GL/glu.h>

#include <cmath>
#include <array>
#include <deque>
#include <memory>

namespace
{
constexpr double kSameVertexDistance = 1e-5;

// What the tessellator's callbacks collect: every triangle corner, and the vertices it makes
// where edges cross (they must outlive the tessellation, so they sit in a deque).
struct TessellationState
{
    std::deque<std::array<GLdouble, 3>> vertices;
    std::vector<const GLdouble*> corners;
    bool failed = false;
};

void GLAPIENTRY OnTessellationBegin(GLenum, void*) {}
void GLAPIENTRY OnTessellationEnd(void*) {}
// Asking for edge flags makes the tessellator give separate triangles only.
void GLAPIENTRY OnTessellationEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnTessellationVertex(void* vertex, void* data)
{
    static_cast<TessellationState*>(data)->corners.push_back(static_cast<const GLdouble*>(vertex));
}

void GLAPIENTRY OnTessellationCombine(GLdouble coordinates[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* state = static_cast<TessellationState*>(data);
    state->vertices.push_back({coordinates[0], coordinates[1], 0.0});
    *out = state->vertices.back().data();
}

void GLAPIENTRY OnTessellationError(GLenum, void* data)
{
    static_cast<TessellationState*>(data)->failed = true;
}

struct TessellatorDeleter
{
    void operator()(GLUtesselator* tessellator) const { gluDeleteTess(tessellator); }
};
} // namespace

void TessellateSpriteOutline(const SpriteOutline& outline, std::vector<Vector2f>& vertices, std::vector<int>& indices)
{
    vertices.clear();
    indices.clear();
    if (outline.GetPathCount() == 0)
        return;
    std::unique_ptr<GLUtesselator, TessellatorDeleter> tessellator(gluNewTess());
    if (tessellator == nullptr)
        return;
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tessellator.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnTessellationBegin));
    gluTessCallback(tessellator.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(&OnTessellationEnd));
    gluTessCallback(tessellator.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnTessellationEdgeFlag));
    gluTessCallback(tessellator.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnTessellationVertex));
    gluTessCallback(tessellator.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnTessellationCombine));
    gluTessCallback(tessellator.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnTessellationError));
    gluTessProperty(tessellator.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tessellator.get(), 0.0, 0.0, 1.0);

    TessellationState state;
    gluTessBeginPolygon(tessellator.get(), &state);
    for (size_t i = 0; i < outline.GetPathCount(); ++i)
    {
        const std::vector<Vector2f> path = outline.GetPath(i);
        if (path.empty())
            continue;
        gluTessBeginContour(tessellator.get());
        for (const Vector2f& point : path)
        {
            state.vertices.push_back({point.x, point.y, 0.0});
            gluTessVertex(tessellator.get(), state.vertices.back().data(), state.vertices.back().data());
        }
        gluTessEndContour(tessellator.get());
    }
    gluTessEndPolygon(tessellator.get());
    if (state.failed || state.corners.size() % 3 != 0)
        return;

    std::vector<Vector2f> found;
    std::vector<int> foundIndices;
    foundIndices.reserve(state.corners.size());
    for (const GLdouble* corner : state.corners)
    {
        int index = -1;
        for (size_t v = 0; v < found.size(); ++v)
        {
            if (std::fabs(found[v].x - corner[0]) <= kSameVertexDistance &&
                std::fabs(found[v].y - corner[1]) <= kSameVertexDistance)
            {
                index = static_cast<int>(v);
                break;
            }
        }
        if (index == -1)
        {
            index = static_cast<int>(found.size());
            found.emplace_back(static_cast<float>(corner[0]), static_cast<float>(corner[1]));
        }
        foundIndices.push_back(index);
    }
    for (Vector2f& vertex : found)
        vertex = Vector2f(std::floor(vertex.x + 0.5f), std::floor(vertex.y + 0.5f));
    vertices = std::move(found);
    indices = std::move(foundIndices);
}
