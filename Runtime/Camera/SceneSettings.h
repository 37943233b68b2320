#pragma once

#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

namespace occlusion
{
class Data;
}

// The per-scene settings that carry the scene's baked occlusion data: the occlusion kit's block
// and the two lists that map the kit's objects to renderers and its gates to portals. Its class
// owns the lifetime of the scene renderer registry and the LOD group registry: both are made
// when the class initialises and freed at its clean-up. A scene's settings, once awake, ask the
// registry to rebuild its static part before the next screen camera.
class SceneSettings : public LevelGameManager
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 29;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "SceneSettings";
    static constexpr bool kIsAbstract = false;

    using RendererList = DynamicArray<PPtr<RendererClassName>>;
    using PortalList = DynamicArray<PPtr<OcclusionPortal>>;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~SceneSettings() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Null when the scene has none or its bytes were unusable.
    const occlusion::Data* GetOcclusionData() const { return m_OcclusionData; }
    // Replaces the data with the kit's reading of the bytes (none for an empty block); bytes the
    // kit cannot use are reported and dropped.
    void SetOcclusionBytes(const uint8_t* bytes, size_t length);
    const RendererList& GetPVSObjects() const { return m_PVSObjectsArray; }
    RendererList& GetPVSObjects() { return m_PVSObjectsArray; }
    const PortalList& GetPVSPortals() const { return m_PVSPortalsArray; }
    PortalList& GetPVSPortals() { return m_PVSPortalsArray; }

private:
    void ReleaseOcclusionData();
    std::vector<uint8_t> GetOcclusionBytes() const;

    const occlusion::Data* m_OcclusionData = nullptr;
    RendererList m_PVSObjectsArray{kMemRenderer};
    PortalList m_PVSPortalsArray{kMemRenderer};
};

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(1);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        std::vector<uint8_t> bytes;
        if constexpr (TransferFunction::kIsWriting)
            bytes = GetOcclusionBytes();
        transfer.Transfer(bytes, "m_PVSData");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
            SetOcclusionBytes(bytes.data(), bytes.size());
    }
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}
