#pragma once

#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SimdMath.h"
#include "Runtime/Text/Fonts/TextGenerator.h"

#include <cstdint>
#include <vector>

class Canvas;

// One mesh holds at most this many vertices, so that 16-bit indices reach them all.
constexpr int32_t kMaxCanvasVertices = 65535;

// What an element entry stands for in the drawing order.
enum class CanvasStencilKind : int32_t
{
    Normal = 0,
    // A mask: drawn with the material that writes its stencil bit.
    Mask = 1,
    // The entry after a mask's subtree: drawn with the material that clears the bit again.
    Unmask = 2,
};

// A screen-aligned rectangle in root-canvas space.
struct CanvasRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// How an entry's matrix M moves its vertices, worked out when the matrix is set, so that writing
// the vertices takes it as it is. N is M's upper 3 x 3 divided by the length of its first column
// (when that is not about zero) and turns normals and tangents.
struct CanvasVertexTransform
{
    enum Motion : int32_t
    {
        // Any M: every channel goes through the full products.
        kTurned,
        // M's upper 3 x 3 is diagonal: the products with the zeros off it add nothing to finite
        // coordinates, so M and N work lane by lane.
        kScaled,
        // Diagonal with N the identity (moved, or scaled alike on all axes): normals and tangents
        // go through as they are.
        kMoved,
    };
    Motion motion = kMoved;
    // Turned: N's three columns (M's own are the matrix). Scaled and moved: M's diagonal, M's
    // translation, N's diagonal, and N's diagonal with 1 for the tangent's w.
    float4 vectors[4] = {Set4(1.0f, 1.0f, 1.0f, 0.0f), Set4(0.0f, 0.0f, 0.0f, 0.0f), Set4(1.0f, 1.0f, 1.0f, 0.0f),
                         Set4(1.0f, 1.0f, 1.0f, 1.0f)};
};

// The vertex transform of a matrix.
CanvasVertexTransform MakeCanvasVertexTransform(const Matrix4x4f& matrix);

// One element as the canvas batches it: a canvas renderer's main or closing entry, or the
// placeholder of a nested canvas at the position of its first element.
struct CanvasElementEntry
{
    int32_t material = 0;
    int32_t texture = 0;
    // The owner's main entry index: the last sort key, which keeps hierarchy order.
    int32_t hierarchyIndex = 0;
    // Set through SetMatrix, which keeps vertexTransform with it.
    Matrix4x4f matrix;
    MinMaxAABB localBounds;
    CanvasRect canvasRect;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    CanvasStencilKind stencilKind = CanvasStencilKind::Normal;
    bool nestedCanvas = false;
    // The identity's by default, as the matrix is.
    CanvasVertexTransform vertexTransform;

    void SetMatrix(const Matrix4x4f& value)
    {
        matrix = value;
        vertexTransform = MakeCanvasVertexTransform(value);
    }
    bool IsDrawable() const { return (vertexCount != 0 && material != 0) || nestedCanvas; }
};

// Where a canvas renderer's entry lives; unregistered while `canvas` is null.
struct CanvasRendererSlot
{
    Canvas* canvas = nullptr;
    int32_t entryIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;

    bool IsRegistered() const { return canvas != nullptr; }
    void Reset() { *this = CanvasRendererSlot(); }
};

// A sort key of a drawable entry (20 bytes): depth, entry index, hierarchy index, material,
// texture; sorted by depth, material, texture, hierarchy index.
struct CanvasSortKey
{
    int32_t depth;
    int32_t index;
    int32_t hierarchyIndex;
    int32_t material;
    int32_t texture;
};
static_assert(sizeof(CanvasSortKey) == 20);

// A run of sorted entries drawn as one sub-mesh, or a nested canvas's placeholder.
struct CanvasBatch
{
    int32_t vertexCount = 0;
    uint32_t firstKey = 0;
    uint32_t keyCount = 0;
    bool geometry = true;
};

// One generated mesh of a canvas and, per batch (sub-mesh), what draws it.
struct CanvasMeshBatch
{
    // The material of each batch's first entry; 0 for a nested-canvas placeholder.
    std::vector<int32_t> materials;
    // A private copy of the material carrying the batch's texture as "_MainTex", 0 when the
    // batch has no texture: the per-batch property sheet both drawing paths read.
    std::vector<int32_t> textureMaterials;
    std::vector<uint8_t> nestedCanvas;
    // The "BatchedMesh", made on first use.
    int32_t mesh = 0;

    size_t GetBatchCount() const { return materials.size(); }
};
