#include "Modules/Terrain/TreeCell.h"

#include "Modules/Terrain/TreeDatabase.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <utility>

Vector3f TreeSpace::WorldPosition(const TreeInstance& tree) const
{
    return Vector3f(tree.position.x * size.x + position.x, tree.position.y * size.y + position.y,
                    tree.position.z * size.z + position.z);
}

AABB TreeSpace::ScaledBounds(const TreeInstance& tree) const
{
    const Vector3f world = WorldPosition(tree);
    const std::vector<TreeDatabase::Prototype>& prototypes = database->GetPrototypes();
    if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        return AABB(world, Vector3f(0.0f, 0.0f, 0.0f));
    const AABB& mesh = prototypes[size_t(tree.index)].bounds;
    const Vector3f center(mesh.m_Center.x * tree.widthScale, mesh.m_Center.y * tree.heightScale,
                          mesh.m_Center.z * tree.widthScale);
    const Vector3f extent(mesh.m_Extent.x * tree.widthScale, mesh.m_Extent.y * tree.heightScale,
                          mesh.m_Extent.z * tree.widthScale);
    return AABB(center + world, extent);
}

Vector3f TreeSpace::WorldPosition(int32_t index) const
{
    return WorldPosition(database->GetInstances()[size_t(index)]);
}

AABB TreeSpace::ScaledBounds(int32_t index) const
{
    return ScaledBounds(database->GetInstances()[size_t(index)]);
}

TreeCell::~TreeCell()
{
    DropBillboardMesh();
}

void TreeCell::DropBillboardMesh()
{
    if (billboardMesh != nullptr)
        DeleteObject(billboardMesh);
    billboardMesh = nullptr;
    visibility = 0;
}

namespace
{
AABB Grow(const AABB& box, const AABB& other)
{
    MinMaxAABB grown(box);
    grown.Encapsulate(other.GetMin());
    grown.Encapsulate(other.GetMax());
    return grown.ToAABB();
}

AABB BoundsOf(const TreeSpace& space, const std::vector<int32_t>& trees)
{
    AABB bounds(space.WorldPosition(trees.front()), Vector3f(0.0f, 0.0f, 0.0f));
    for (int32_t index : trees)
        bounds = Grow(bounds, space.ScaledBounds(index));
    return bounds;
}

void Build(TreeCell& cell, const TreeSpace& space, int32_t leafLimit)
{
    cell.bounds = BoundsOf(space, cell.trees);
    if (cell.trees.size() <= size_t(leafLimit))
        return;
    MinMaxAABB positions;
    positions.Init();
    for (int32_t index : cell.trees)
        positions.Encapsulate(space.WorldPosition(index));
    const AABB spread = positions.ToAABB();
    // Trees planted on one spot cannot be told apart by any plane.
    constexpr float kNoSpread = 1e-6f;
    if (spread.m_Extent.x < kNoSpread && spread.m_Extent.z < kNoSpread)
        return;
    const Vector3f normal = spread.m_Extent.x > spread.m_Extent.z ? Vector3f(1.0f, 0.0f, 0.0f)
                                                                  : Vector3f(0.0f, 0.0f, 1.0f);
    const Plane split(normal, -Dot(normal, spread.m_Center));
    auto positive = std::make_unique<TreeCell>();
    auto negative = std::make_unique<TreeCell>();
    for (int32_t index : cell.trees)
        (split.GetDistanceToPoint(space.WorldPosition(index)) > 0.0f ? positive : negative)->trees.push_back(index);
    if (positive->trees.empty() || negative->trees.empty())
        return;
    cell.trees.clear();
    cell.trees.shrink_to_fit();
    cell.split = split;
    Build(*positive, space, leafLimit);
    Build(*negative, space, leafLimit);
    cell.positive = std::move(positive);
    cell.negative = std::move(negative);
}
} // namespace

std::unique_ptr<TreeCell> BuildTreeCells(const TreeSpace& space, std::vector<int32_t> trees, int32_t leafLimit)
{
    if (trees.empty())
        return nullptr;
    auto root = std::make_unique<TreeCell>();
    root->trees = std::move(trees);
    Build(*root, space, leafLimit);
    return root;
}

bool InsertTreeIntoCells(TreeCell& root, const TreeSpace& space, int32_t index, int32_t leafLimit)
{
    const AABB treeBounds = space.ScaledBounds(index);
    const Vector3f world = space.WorldPosition(index);
    TreeCell* cell = &root;
    while (true)
    {
        cell->bounds = Grow(cell->bounds, treeBounds);
        if (cell->IsLeaf())
            break;
        cell = cell->split.GetDistanceToPoint(world) > 0.0f ? cell->positive.get() : cell->negative.get();
    }
    // Its quads change: the mesh is built again when the leaf is next drawn as billboards.
    cell->sortDirection = -1;
    cell->DropBillboardMesh();
    if (cell->trees.empty())
    {
        cell->trees.push_back(index);
        cell->bounds = BoundsOf(space, cell->trees);
        return true;
    }
    if (cell->trees.size() >= size_t(2 * leafLimit))
        return false;
    cell->trees.push_back(index);
    return true;
}
