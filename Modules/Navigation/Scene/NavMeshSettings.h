#pragma once

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Scene/NavMesh.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class dtNavMesh;

// The scene's navigation settings (level manager slot 21): which NavMesh the scene walks on.
// Awakening builds the mesh afresh and binds the manager's crowd to it; its class start-up makes
// the manager and its clean-up destroys it.
class NavMeshSettings : public LevelGameManager
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 196;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "NavMeshSettings";
    static constexpr bool kIsAbstract = false;

    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~NavMeshSettings() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_NavMesh, "m_NavMesh");
    }

    static void RegisterClassCallbacks();

    PPtr<NavMesh> GetNavMesh() const { return m_NavMesh; }
    void SetNavMesh(PPtr<NavMesh> mesh) { m_NavMesh = mesh; }
    // The resolved mesh, or null.
    NavMesh* GetResolvedNavMesh() const;
    // The resolved mesh's store, or null.
    dtNavMesh* GetTileStore() const;
    // A baked connection's settings on the store; true only for exactly a success. Nothing
    // changes without a store.
    bool SetOffMeshLinkUserId(PolyRef ref, uint32_t userId);
    void SetOffMeshLinkCost(PolyRef ref, float cost);
    void SetOffMeshLinkActive(PolyRef ref, bool active);

private:
    PPtr<NavMesh> m_NavMesh;
};

// The settings in slot 21, or null.
NavMeshSettings* GetNavMeshSettings();
