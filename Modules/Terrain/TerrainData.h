#pragma once

#include "Modules/Terrain/DetailDatabase.h"
#include "Modules/Terrain/Heightmap.h"
#include "Modules/Terrain/SplatDatabase.h"
#include "Modules/Terrain/TerrainChangedFlags.h"
#include "Modules/Terrain/TreeDatabase.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <set>

// Everything one terrain is made of: the heightmap, the splat layers, the grass and detail
// objects and the trees. Terrains and terrain colliders name it; the game objects that draw it
// register as its users and hear of its changes through "OnTerrainChanged".
class TerrainData : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 156;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "TerrainData";
    static constexpr bool kIsAbstract = false;

    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    // Tells the users first (WillBeDestroyed), then lets the heightmap, details, trees and
    // splats go in that order.
    ~TerrainData() override;

    int32_t GetClassID() const override { return kClassID; }
    // Recomputes the patch tables a writer left marked, makes the tree prototypes ready to draw,
    // tells the users to flush everything, and builds the physics height field with the colliders on it.
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    // Trees of prototypes that do not exist go, the others stay inside the terrain.
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The class's start-up publishes the terrain manager; its clean-up withdraws it.
    static void RegisterClassCallbacks();

    // Users are game objects by instance ID; a null game object counts as ID 0.
    void AddUser(const GameObject* user);
    void RemoveUser(const GameObject* user);
    bool HasUser(const GameObject* user) const;
    const std::set<int32_t>& GetUsers() const { return m_Users; }
    // Sends "OnTerrainChanged" with the flags to each user, in ascending instance ID; users whose
    // game object is gone are skipped and kept.
    void NotifyUsers(int32_t flags);

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    const SplatDatabase& GetSplatDatabase() const { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    const TreeDatabase& GetTreeDatabase() const { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    const DetailDatabase& GetDetailDatabase() const { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    // Destroyed in the reverse of this order.
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
};

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kHidden = 0x1;
    Base::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kHidden);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kHidden);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kHidden);
}
