#include "Modules/Navigation/Scene/NavMeshCarving.h"

#include "Modules/Navigation/Carving/CarveTile.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Scene/NavMesh.h"
#include "Modules/Navigation/Scene/NavMeshObstacle.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Strict on every axis: boxes that only touch do not overlap.
bool Overlaps(const float* minA, const float* maxA, const float* minB, const float* maxB)
{
    for (int k = 0; k < 3; ++k)
    {
        const float centreDistance = std::fabs((minA[k] + maxA[k]) - (minB[k] + maxB[k])) * 0.5f;
        const float reach = ((maxA[k] - minA[k]) + (maxB[k] - minB[k])) * 0.5f;
        if (!(centreDistance < reach))
            return false;
    }
    return true;
}

float ExtentsSqr(const NavMeshCarving::Entry& entry)
{
    const float* e = entry.halfExtents;
    return e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
}

// Translation x, z, y ascending, larger boxes first; the rest of the matrix settles what is left,
// so equal keys never leave the order to the entries' indices.
bool CarvesBefore(const NavMeshCarving::Entry& a, const NavMeshCarving::Entry& b)
{
    for (int element : {12, 14, 13})
        if (a.matrix[element] != b.matrix[element])
            return a.matrix[element] < b.matrix[element];
    const float ea = ExtentsSqr(a), eb = ExtentsSqr(b);
    if (ea != eb)
        return ea > eb;
    for (int element = 0; element < 12; ++element)
        if (a.matrix[element] != b.matrix[element])
            return a.matrix[element] < b.matrix[element];
    return std::lexicographical_compare(a.halfExtents, a.halfExtents + 3, b.halfExtents, b.halfExtents + 3);
}
} // namespace

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int32_t& index)
{
    index = static_cast<int32_t>(m_Entries.size());
    Entry entry{};
    entry.obstacle = &obstacle;
    m_Entries.push_back(entry);
}

void NavMeshCarving::RemoveObstacle(int32_t& index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size())
        return;
    const Entry& gone = m_Entries[static_cast<size_t>(index)];
    if (gone.carved)
    {
        Box box;
        std::memcpy(box.min, gone.boundsMin, sizeof(box.min));
        std::memcpy(box.max, gone.boundsMax, sizeof(box.max));
        m_DirtyBounds.push_back(box);
    }
    m_Entries[static_cast<size_t>(index)] = m_Entries[m_Entries.size() - 1];
    m_Entries[static_cast<size_t>(index)].obstacle->CarvingIndex() = index;
    m_Entries.ResizeUninitialized(m_Entries.size() - 1);
    index = -1;
}

bool NavMeshCarving::CollectForTile(const Box& tileBox)
{
    m_Collected.ResizeUninitialized(0);
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].carved && Overlaps(m_Entries[i].boundsMin, m_Entries[i].boundsMax, tileBox.min, tileBox.max))
            m_Collected.push_back(static_cast<uint32_t>(i));
    std::sort(m_Collected.begin(), m_Collected.end(),
              [this](uint32_t a, uint32_t b) { return CarvesBefore(m_Entries[a], m_Entries[b]); });
    m_Matrices.ResizeUninitialized(0);
    m_HalfExtents.ResizeUninitialized(0);
    m_Bounds.ResizeUninitialized(0);
    for (uint32_t index : m_Collected)
    {
        const Entry& entry = m_Entries[index];
        for (float value : entry.matrix)
            m_Matrices.push_back(value);
        for (float value : entry.halfExtents)
            m_HalfExtents.push_back(value);
        for (float value : entry.boundsMin)
            m_Bounds.push_back(value);
        for (float value : entry.boundsMax)
            m_Bounds.push_back(value);
    }
    return !m_Collected.empty() && m_Bounds.size() == m_Collected.size() * 6;
}

bool NavMeshCarving::Update(NavMesh* mesh)
{
    if (mesh == nullptr || mesh->GetTileStore() == nullptr)
        return false;
    m_Moved.ResizeUninitialized(0);
    for (size_t j = 0; j < m_Entries.size(); ++j)
    {
        Entry& entry = m_Entries[j];
        if (!entry.obstacle->NeedsRebuild())
            continue;
        if (entry.carved)
        {
            Box old;
            std::memcpy(old.min, entry.boundsMin, sizeof(old.min));
            std::memcpy(old.max, entry.boundsMax, sizeof(old.max));
            m_DirtyBounds.push_back(old);
        }
        entry.carved = true;
        entry.obstacle->TakeCarveShape(entry.matrix, entry.halfExtents);
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, entry.matrix, sizeof(entry.matrix));
        AABB local;
        local.m_Center = Vector3f(0.0f, 0.0f, 0.0f);
        local.m_Extent = Vector3f(entry.halfExtents[0], entry.halfExtents[1], entry.halfExtents[2]);
        const AABB world = TransformAABBByCorners(local, matrix);
        const Vector3f low = world.GetMin();
        const Vector3f high = world.GetMax();
        const float bounds[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
        std::memcpy(entry.boundsMin, bounds, sizeof(entry.boundsMin));
        std::memcpy(entry.boundsMax, bounds + 3, sizeof(entry.boundsMax));
        m_Moved.push_back(static_cast<uint32_t>(j));
    }
    if (m_Moved.empty() && m_DirtyBounds.empty())
        return false;

    dtNavMesh& store = *mesh->GetTileStore();
    const DynamicArray<uint8_t>& set = mesh->GetMeshData();
    bool changed = false;
    for (int32_t slot = 0; slot < store.slotCount(); ++slot)
    {
        const dtMeshTile* tile = store.tileAt(slot);
        if (tile->header == nullptr)
            continue;
        const dtTileHeader& header = *tile->header;
        const float r = header.walkableRadius;
        const Box tileBox{{header.bmin[0] - r, header.bmin[1], header.bmin[2] - r},
                          {header.bmax[0] + r, header.bmax[1] + r, header.bmax[2] + r}};
        bool carve = false;
        bool touched = false;
        for (uint32_t index : m_Moved)
        {
            const Entry& entry = m_Entries[index];
            if (Overlaps(entry.boundsMin, entry.boundsMax, tileBox.min, tileBox.max))
            {
                touched = true;
                carve = CollectForTile(tileBox);
                break;
            }
        }
        for (size_t d = 0; d < m_DirtyBounds.size() && !touched; ++d)
        {
            if (Overlaps(m_DirtyBounds[d].min, m_DirtyBounds[d].max, tileBox.min, tileBox.max))
            {
                touched = true;
                carve = CollectForTile(tileBox);
            }
        }
        if (!touched)
            continue;
        changed = true;
        // The baked tile carved straight from the set: attaching it first to replace it at once
        // would link it to its neighbours twice. Whatever is not carved goes back as baked; a
        // baked tile that cannot come back leaves the slot empty.
        const uint8_t* baked = nullptr;
        int32_t bakedSize = 0;
        dtMeshTile bakedView;
        if (carve &&
            NavSucceeded(dtNavMesh::findSetEntry(set.data(), static_cast<int32_t>(set.size()), slot, &baked, &bakedSize)) &&
            dtNavMesh::viewTileBlob(baked, bakedSize, bakedView) &&
            CarveTileFrom(store, slot, bakedView, static_cast<int>(m_Collected.size()), m_Matrices.data(),
                          m_HalfExtents.data(), m_Bounds.data(), m_Workspace) == CarveOutcome::Carved)
            continue;
        store.restoreTileFromSet(set.data(), static_cast<int32_t>(set.size()), slot);
    }
    m_DirtyBounds.ResizeUninitialized(0);
    m_Moved.ResizeUninitialized(0);
    return changed;
}
