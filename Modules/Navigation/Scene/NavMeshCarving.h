#pragma once

#include "Modules/Navigation/Carving/CarveTile.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class NavMesh;
class NavMeshObstacle;

// The carving obstacles of the running scene and the regions whose tiles must go back to their
// baked form. Each frame's update carves the tiles under every obstacle that moved beyond its
// threshold and restores those under regions it or a removed obstacle left, carving them again
// with every obstacle still over them, in an order that does not depend on the entries' order.
class NavMeshCarving
{
public:
    struct Entry
    {
        float matrix[16]; // local-to-world, column-major
        float halfExtents[3];
        float boundsMin[3];
        float boundsMax[3];
        NavMeshObstacle* obstacle;
        // False until first carved: an entry's zero bounds name no region to restore.
        bool carved;
    };
    struct Box
    {
        float min[3];
        float max[3];
    };

    // The new entry's index goes to `index`; it carves at the next update.
    void AddObstacle(NavMeshObstacle& obstacle, int32_t& index);
    // Its last bounds are restored at the next update; the last entry takes the freed index.
    void RemoveObstacle(int32_t& index);
    // True when any tile was restored or carved. Without a mesh nothing happens and the regions
    // wait for one.
    bool Update(NavMesh* mesh);

    // The store was built afresh from its asset: nothing carved is left to restore.
    void ForgetDirtyBounds() { m_DirtyBounds.ResizeUninitialized(0); }

    size_t GetEntryCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }
    size_t GetDirtyCount() const { return m_DirtyBounds.size(); }

private:
    // The entries over a tile's box, sorted, into the three parallel arrays; false for none.
    bool CollectForTile(const Box& tileBox);

    DynamicArray<Entry> m_Entries{kMemDynamicArray};
    DynamicArray<Box> m_DirtyBounds{kMemDynamicArray};
    // Kept between frames, so an update allocates nothing once they have grown.
    DynamicArray<uint32_t> m_Moved{kMemNavigation};
    DynamicArray<uint32_t> m_Collected{kMemNavigation};
    DynamicArray<float> m_Matrices{kMemNavigation};
    DynamicArray<float> m_HalfExtents{kMemNavigation};
    DynamicArray<float> m_Bounds{kMemNavigation};
    CarveWorkspace m_Workspace;
};
