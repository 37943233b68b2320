#pragma once

#include "Modules/Navigation/Core/NavStatus.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A connection between two places of the mesh the surface does not join (a jump, a ladder, a
// gap), between the positions of two transforms. A link naming a baked connection only sets that
// connection's user id, cost and activation; any other link, and a baked one whose ends follow
// their transforms, keeps a run-time link in the scene's store, which the manager rebuilds when
// it is marked, when the mesh changes and, following its ends, when one moved too far.
class OffMeshLink : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 191;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "OffMeshLink";
    static constexpr bool kIsAbstract = false;
    // "Not Walkable": no link is built on it.
    static constexpr uint32_t kNotWalkableLayer = 1;

    OffMeshLink(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~OffMeshLink() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void RebuildDynamicLink();
    void CreateDynamicLink();
    void ReleaseDynamicLink(bool unregister);
    // True when an end left the run-time link's radius, or there is no run-time link.
    bool EndsMoved() const;
    void FrameUpdate();
    // The store the link lived in is gone.
    void ForgetDynamicLink() { m_DynamicLinkRef = 0; }
    // The store's run-time links were cleared: build again at the next frame.
    void Invalidate()
    {
        m_DynamicLinkRef = 0;
        m_NeedsUpdate = true;
    }

    PolyRef GetDynamicLinkRef() const { return m_DynamicLinkRef; }
    bool NeedsUpdate() const { return m_NeedsUpdate; }
    int32_t& ManagerIndex() { return m_ManagerIndex; }
    PPtr<Transform> GetStart() const { return m_Start; }
    PPtr<Transform> GetEnd() const { return m_End; }
    void SetEnds(PPtr<Transform> start, PPtr<Transform> end)
    {
        m_Start = start;
        m_End = end;
    }
    void SetActivated(bool activated) { m_Activated = activated; }
    void SetAutoUpdatePositions(bool on) { m_AutoUpdatePositions = on; }
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    void SetBakedRef(PolyRef ref) { m_DtPolyRef = ref; }
    void SetCostOverride(float cost) { m_CostOverride = cost; }
    void SetBiDirectional(bool both) { m_BiDirectional = both; }

private:
    bool IsRegistered() const { return m_ManagerIndex != -1; }
    void Register();

    uint32_t m_NavMeshLayer = 0;
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_DtPolyRef = 0;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
    bool m_AutoUpdatePositions = false;

    int32_t m_ManagerIndex = -1;
    PolyRef m_DynamicLinkRef = 0;
    bool m_NeedsUpdate = false;
};

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}
