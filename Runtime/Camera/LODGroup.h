#pragma once

#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class BaseRenderer;

// Up to eight levels of detail of one object, each a set of renderers drawn while the object's
// screen-relative height stays above the level's threshold. While the group is in the registry
// its renderers carry its index and their LOD mask in their scene nodes; a disabled group
// enters with index 0, which no camera ever draws.
class LODGroup : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 205;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "LODGroup";
    static constexpr bool kIsAbstract = false;

    struct LODRenderer
    {
        PPtr<RendererClassName> renderer;

        static const char* GetTypeString() { return "LODRenderer"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(renderer, "renderer");
        }
    };

    struct LOD
    {
        using Allocator = LabelledStlAllocator<LOD, kMemRenderer>;
        using RendererList = std::vector<LODRenderer, LabelledStlAllocator<LODRenderer, kMemRenderer>>;

        float screenRelativeHeight = 0.0f;
        RendererList renderers;

        static const char* GetTypeString() { return "LOD"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
            transfer.Transfer(renderers, "renderers");
        }
    };
    using LODList = std::vector<LOD, LOD::Allocator>;

    LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~LODGroup() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // A newly added group starts with three levels at 0.6, 0.3 and 0.1.
    void SmartReset() override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point) { m_LocalReferencePoint = point; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height) { m_ScreenRelativeTransitionHeight = height; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    const LODList& GetLODs() const { return m_LODs; }
    LODList& GetLODs() { return m_LODs; }

    // The reference point through the game object's transform, and the size times the largest
    // axis of its lossy world scale.
    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;

    // -1 outside the registry, 0 entered while disabled, else the index of its record.
    int32_t GetRegistryIndex() const { return m_RegistryIndex; }
    // Also rewrites the group index in the scene nodes of its renderers.
    void SetRegistryIndex(int32_t index);
    void SetRegistryIndexRaw(int32_t index) { m_RegistryIndex = index; }

    void AddToRegistry();
    void RemoveFromRegistry();
    // Removes and adds again, after the levels or the renderers changed.
    void Refresh();
    void AttachRenderers();
    void DetachRenderers();
    // The group's index and the mask of the levels that list the renderer (0 and 0 when the
    // renderer is not this group's).
    void GetRendererLODInfo(const BaseRenderer& renderer, int32_t& outIndex, uint32_t& outMask) const;
    // A renderer being destroyed leaves the attached list.
    void ForgetRenderer(BaseRenderer& renderer);
    const DynamicArray<BaseRenderer*>& GetAttachedRenderers() const { return m_AttachedRenderers; }

    void HandleTransformChanged(int32_t changeBits);

private:
    Vector3f m_LocalReferencePoint{0.0f, 0.0f, 0.0f};
    float m_Size = 0.0f;
    LODList m_LODs;
    int32_t m_RegistryIndex = -1;
    bool m_Enabled = true;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    DynamicArray<BaseRenderer*> m_AttachedRenderers{kMemDynamicArray};
};

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint", 0x200000);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
}
