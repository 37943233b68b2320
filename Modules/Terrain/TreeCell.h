#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Mesh;
class TreeDatabase;
struct TreeInstance;

// Where a terrain's trees stand in the world: the terrain's size and position turn a tree's
// normalized position into a world one, and its prototype's mesh bounds, scaled by the tree's
// scales, into the box culling and the cells use.
struct TreeSpace
{
    TreeDatabase* database = nullptr;
    Vector3f size = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);

    Vector3f WorldPosition(const TreeInstance& tree) const;
    // A zero box at the world position for a tree of a prototype not made ready.
    AABB ScaledBounds(const TreeInstance& tree) const;
    Vector3f WorldPosition(int32_t index) const;
    AABB ScaledBounds(int32_t index) const;
};

// A node of the binary tree of cells over a terrain's trees: leaves hold tree indices and, while
// they are drawn as billboards, one prebuilt billboard mesh; inner cells split their trees by an
// axis plane through the middle of their positions.
struct TreeCell
{
    TreeCell() = default;
    ~TreeCell();
    TreeCell(const TreeCell&) = delete;
    TreeCell& operator=(const TreeCell&) = delete;

    bool IsLeaf() const { return positive == nullptr; }
    // Deletes the billboard mesh; the cell is then not drawn until it is built again.
    void DropBillboardMesh();

    std::vector<int32_t> trees;
    AABB bounds = AABB::zero;
    Mesh* billboardMesh = nullptr;
    int32_t sortDirection = -1;
    int32_t wantedSortDirection = -1;
    // 0 no billboard mesh, 1 drawn this frame, -1 drawn last frame and not seen yet this frame.
    int32_t visibility = 0;
    Plane split;
    std::unique_ptr<TreeCell> positive;
    std::unique_ptr<TreeCell> negative;
};

// Trees are kept together in one leaf up to this many; a leaf that gets twice as many by
// planting makes the whole tree of cells be built again.
constexpr int32_t kTreeCellLeafLimit = 500;

// The cells over the trees, in their order.
std::unique_ptr<TreeCell> BuildTreeCells(const TreeSpace& space, std::vector<int32_t> trees,
                                         int32_t leafLimit = kTreeCellLeafLimit);
// Puts the tree into the leaf its position falls in, growing the bounds on the way; false when
// that leaf is full (the caller builds the cells anew).
bool InsertTreeIntoCells(TreeCell& root, const TreeSpace& space, int32_t index,
                         int32_t leafLimit = kTreeCellLeafLimit);
